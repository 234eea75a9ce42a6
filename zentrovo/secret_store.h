// Where Zentrovo keeps the POP3 password: the desktop keyring (the Secret
// Service, through QtKeychain), never a settings file or a log. Tests use the
// in-memory store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret stored under `key`; nullopt when there is none or no
  // keyring answered (then `answered` is false).
  virtual std::optional<std::string> Read(const std::string& key, bool& answered) = 0;
  // False when no keyring took it.
  virtual bool Write(const std::string& key, const std::string& secret) = 0;
};

// The desktop keyring, service "Zentrovo"; each call waits for the keyring's
// answer without a time limit (AwaitAnswer), since the keyring may first ask
// the user to create or unlock it.
class KeychainSecretStore : public SecretStore {
 public:
  std::optional<std::string> Read(const std::string& key, bool& answered) override;
  bool Write(const std::string& key, const std::string& secret) override;
};

class MemorySecretStore : public SecretStore {
 public:
  std::optional<std::string> Read(const std::string& key, bool& answered) override;
  bool Write(const std::string& key, const std::string& secret) override;
  // A store that does not answer, as a desktop without a keyring.
  bool available = true;
  std::map<std::string, std::string> secrets;
};

// Calls `start` with a function to call once the answer came, and waits for
// that call with no time limit, the event loop running meanwhile (user input
// held back). True once answered.
bool AwaitAnswer(const std::function<void(const std::function<void()>& answered)>& start);

// The store the program uses: the keyring unless a test replaced it.
SecretStore& GetSecretStore();
void SetSecretStore(std::shared_ptr<SecretStore> store);  // nullptr: the keyring again
