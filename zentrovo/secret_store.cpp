#include "zentrovo/secret_store.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

constexpr const char* kService = "Zentrovo";
constexpr int kWaitMs = 5000;

// Runs a keychain job and waits for its answer; false when it failed or
// did not answer in time.
bool RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
  job.start();
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return finished && job.error() == QKeychain::NoError;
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

SecretStore& GetSecretStore() {
  static KeychainSecretStore keychain;
  return Installed() ? *Installed() : keychain;
}

void SetSecretStore(std::shared_ptr<SecretStore> store) { Installed() = std::move(store); }
