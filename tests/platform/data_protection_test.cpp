#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "platform/x11/sodium_data_protection.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// A keyring that is not running.
class AbsentKeyring : public UserKeyStore {
 public:
  // Loading yields nothing and saving fails, so the protection object has to use the next store in
  // the list.
  std::optional<QByteArray> LoadKey() override { return std::nullopt; }
  bool SaveKey(const QByteArray&) override { return false; }
};

// A keyring that comes and goes between starts; what it keeps outlives the
// protection objects that use it.
class IntermittentKeyring : public UserKeyStore {
 public:
  // The test owns this State, and every IntermittentKeyring built over it shares it. Flipping
  // running between start() calls therefore makes one keyring that is present at one start and
  // gone at the next.
  struct State {
    bool running = false;
    std::optional<QByteArray> key;
  };
  explicit IntermittentKeyring(State& state) : state_(state) {}
  std::optional<QByteArray> LoadKey() override {
    // While stopped, the stored key is hidden but not dropped, so it comes back once running is
    // true again.
    return state_.running ? state_.key : std::nullopt;
  }
  bool SaveKey(const QByteArray& key) override {
    if (!state_.running) return false;
    state_.key = key;
    return true;
  }

 private:
  State& state_;
};

class DataProtectionTest : public TempFolderTest {
 protected:
  // The keyring here is always absent, so the key always ends up in key_path().
  std::unique_ptr<SodiumDataProtection> MakeProtection() {
    std::vector<std::unique_ptr<UserKeyStore>> stores;
    stores.push_back(std::make_unique<AbsentKeyring>());
    stores.push_back(std::make_unique<KeyFileStore>(key_path()));
    return std::make_unique<SodiumDataProtection>(std::move(stores));
  }
  QString key_path() const { return PathOf("config/Scrapwell/secret.key"); }
};

TEST_F(DataProtectionTest, SealedSecretHidesTheTextAndOpensAgainLater) {
  const QString password = "pa55 wörd;'\"";
  const QString sealed = MakeProtection()->Protect(password);
  ASSERT_FALSE(sealed.isEmpty());
  EXPECT_FALSE(sealed.contains("pa55"));
  // The same text sealed twice must give different values.
  EXPECT_NE(MakeProtection()->Protect(password), sealed) << "a fresh nonce every time";
  // A new process: the key comes back from the key file.
  EXPECT_EQ(MakeProtection()->Unprotect(sealed), password);
  // The empty string also round-trips, through two separate objects.
  EXPECT_EQ(MakeProtection()->Unprotect(MakeProtection()->Protect("")), "");
}

TEST_F(DataProtectionTest, KeyFileIsReadableByTheUserOnly) {
  // Sealing once is what creates the key file whose mode is checked below.
  MakeProtection()->Protect("x");
  struct stat file_info {};
  ASSERT_EQ(::stat(QFile::encodeName(key_path()).constData(), &file_info), 0);
  // Masking with 0777 keeps only the permission bits, so the file must be owner read/write with
  // nothing for group or others.
  EXPECT_EQ(file_info.st_mode & 0777, 0600u);
  struct stat folder_info {};
  ASSERT_EQ(::stat(QFile::encodeName(PathOf("config/Scrapwell")).constData(), &folder_info), 0);
  // For the folder only the group and other bits are checked, so any owner bits pass.
  EXPECT_EQ(folder_info.st_mode & 0077, 0u);
}

TEST_F(DataProtectionTest, ValuesNotSealedByThisUserDoNotOpen) {
  auto protection = MakeProtection();
  const QString sealed = protection->Protect("secret");
  QString tampered = sealed;
  // Changes exactly one character, whatever it was: an 'A' becomes 'B' and anything else becomes
  // 'A'.
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  const QString not_sealed[] = {
      "hunter2",       // a clear-text password of an earlier version
      "aHVudGVyMg==",  // valid Base64, but not a sealed value
      "",
      tampered,
  };
  for (const QString& stored : not_sealed) {
    EXPECT_FALSE(protection->Unprotect(stored).has_value()) << stored.toStdString();
  }
  // IsProtectedForm accepts the sealed value but rejects both plain text and valid Base64 that was
  // never sealed.
  EXPECT_TRUE(protection->IsProtectedForm(sealed));
  EXPECT_FALSE(protection->IsProtectedForm("hunter2"));
  EXPECT_FALSE(protection->IsProtectedForm("aHVudGVyMg=="));
  // Another user's key (another key file) cannot open it either.
  std::vector<std::unique_ptr<UserKeyStore>> other_stores;
  other_stores.push_back(std::make_unique<KeyFileStore>(PathOf("other/secret.key")));
  SodiumDataProtection other(std::move(other_stores));
  EXPECT_FALSE(other.Unprotect(sealed).has_value());
  EXPECT_TRUE(other.IsProtectedForm(sealed)) << "another key's value is still a sealed value";
}

TEST_F(DataProtectionTest, ValuesSealedWhileTheKeyringWasAwayOpenWhenItIsBack) {
  IntermittentKeyring::State keyring;
  const auto start = [&] {
    std::vector<std::unique_ptr<UserKeyStore>> stores;
    stores.push_back(std::make_unique<IntermittentKeyring>(keyring));
    stores.push_back(std::make_unique<KeyFileStore>(key_path()));
    return std::make_unique<SodiumDataProtection>(std::move(stores));
  };
  keyring.running = true;
  const QString sealed_by_keyring = start()->Protect("first");
  ASSERT_TRUE(keyring.key.has_value());
  keyring.running = false;
  const QString sealed_by_file = start()->Protect("second");
  ASSERT_TRUE(QFile::exists(key_path())) << "the key file stood in for the keyring";
  // With the keyring gone only the file's key can be reached, and it differs from the keyring's
  // key.
  EXPECT_FALSE(start()->Unprotect(sealed_by_keyring).has_value());

  keyring.running = true;
  auto protection = start();
  // With both stores reachable, values sealed under either key open.
  EXPECT_EQ(protection->Unprotect(sealed_by_file), "second");
  EXPECT_EQ(protection->Unprotect(sealed_by_keyring), "first");
  // New values go on being sealed with the keyring's key.
  const QString sealed_now = protection->Protect("third");
  std::vector<std::unique_ptr<UserKeyStore>> keyring_only;
  keyring_only.push_back(std::make_unique<IntermittentKeyring>(keyring));
  // Opening with the keyring alone shows that the new value was sealed with the keyring's key, not
  // the file's.
  EXPECT_EQ(SodiumDataProtection(std::move(keyring_only)).Unprotect(sealed_now), "third");
}

TEST_F(DataProtectionTest, NothingIsSealedWithoutAPlaceForTheKey) {
  std::vector<std::unique_ptr<UserKeyStore>> stores;
  stores.push_back(std::make_unique<AbsentKeyring>());
  // A regular file named blocker stands where the key folder must go, so the key file cannot be
  // created.
  WriteFile(PathOf("blocker"), "a file where the folder should be");
  stores.push_back(std::make_unique<KeyFileStore>(PathOf("blocker/secret.key")));
  SodiumDataProtection protection(std::move(stores));
  // With no keyring and no writable key file, Protect signals failure with an empty string.
  EXPECT_EQ(protection.Protect("secret"), "");
}

}  // namespace
}  // namespace scrapwell
