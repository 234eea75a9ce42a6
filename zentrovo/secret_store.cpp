#include "zentrovo/secret_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

constexpr const char* kService = "Zentrovo";

// Runs a keychain job and waits for its answer however long it takes: a
// keyring may first prompt the user to create or unlock it. False when it
// failed.
bool RunJob(QKeychain::Job& job) {
  AwaitAnswer([&job](const std::function<void()>& answered) {
    QObject::connect(&job, &QKeychain::Job::finished, &job, [answered] { answered(); });
    job.start();
  });
  return job.error() == QKeychain::NoError;
}

std::shared_ptr<SecretStore>& Installed() {
  static std::shared_ptr<SecretStore> store;
  return store;
}

}  // namespace

std::optional<std::string> KeychainSecretStore::Read(const std::string& key, bool& answered) {
  QKeychain::ReadPasswordJob job(kService);
  job.setAutoDelete(false);
  job.setKey(QString::fromStdString(key));
  const bool ok = RunJob(job);
  answered = ok || job.error() == QKeychain::EntryNotFound;
  if (!ok) return std::nullopt;
  return job.textData().toStdString();
}

bool KeychainSecretStore::Write(const std::string& key, const std::string& secret) {
  QKeychain::WritePasswordJob job(kService);
  job.setAutoDelete(false);
  job.setKey(QString::fromStdString(key));
  job.setTextData(QString::fromStdString(secret));
  // Never the library's clear-text file in place of a keyring.
  job.setInsecureFallback(false);
  return RunJob(job);
}

std::optional<std::string> MemorySecretStore::Read(const std::string& key, bool& answered) {
  answered = available;
  if (!available) return std::nullopt;
  const auto it = secrets.find(key);
  if (it == secrets.end()) return std::nullopt;
  return it->second;
}

bool MemorySecretStore::Write(const std::string& key, const std::string& secret) {
  if (!available) return false;
  secrets[key] = secret;
  return true;
}

bool AwaitAnswer(const std::function<void(const std::function<void()>& answered)>& start) {
  QEventLoop loop;
  bool done = false;
  start([&] {
    done = true;
    loop.quit();
  });
  // The window keeps painting and the mail check's results keep coming;
  // the user's clicks wait, so that nothing changes under the question.
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return done;
}

SecretStore& GetSecretStore() {
  static KeychainSecretStore keychain;
  return Installed() ? *Installed() : keychain;
}

void SetSecretStore(std::shared_ptr<SecretStore> store) { Installed() = std::move(store); }
