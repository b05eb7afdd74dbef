// The embedded back end's own cases: a damaged hosted.db is kept aside and replaced, the
// anonymous user is made once and kept, and a data folder that cannot hold the file fails
// every operation without holding anything up.
#include "shell/services/hosted_database.h"
#include "tests/services/hosted_fixture.h"

namespace fs::test {
namespace {

// Binary mode keeps the bytes exact for the comparison with the damaged copy. A file that can't be
// opened gives an empty string.
std::string ReadBytes(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is closed on return, so the bytes are in the file before a layer opens it. Empty
// `bytes` still creates the file, with zero length.
void WriteBytes(const stdfs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<stdfs::path> DamagedCopies(const stdfs::path& folder) {
  std::vector<stdfs::path> found;
  for (const auto& e : stdfs::directory_iterator(folder))
    if (e.path().filename().string().rfind("hosted.db.damaged-", 0) == 0) found.push_back(e.path());
  return found;
}

// A SQLite database made by another program: its own tables, none of ours.
std::string OtherDatabase(const stdfs::path& scratch) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value); INSERT INTO settings VALUES('a', 1);",
               nullptr, nullptr, nullptr);
  // Closed before the bytes are read, so that the file is complete and no longer in use.
  sqlite3_close(db);
  return ReadBytes(scratch);
}

class HostedFileTest : public testing::Test {
 protected:
  HostedOptions Options() const {
    HostedOptions o;
    o.dataDir = folder_.path();
    return o;
  }
  stdfs::path File() const { return eng::Paths_HostedFile(folder_.path()); }

  TempFolder folder_;
  LogCapture log_;
};

TEST_F(HostedFileTest, GivenADamagedFile_WhenOpened_ThenItIsKeptAsideReportedAndAFreshOneServes) {
  // SQLite's file header starts with these 15 characters and a zero byte, 16 in all. The zero is
  // added separately because building a std::string from a literal stops at the first one.
  std::string header = "SQLite format 3";
  header.push_back('\0');
  TempFolder scratch;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The damage gets harder to notice from case to case: no SQLite header, a right header with
  // nonsense behind it, and a sound database that merely lacks the game's tables.
  const Case cases[] = {
      {"garbage", std::string(4096, '\x5a')},
      {"a valid header followed by junk", header + std::string(8192, '\x01')},
      {"a database of another shape", OtherDatabase(scratch.path() / "other.db")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that exactly one damaged copy is expected each time and the
    // path in the log message belongs to this case alone.
    TempFolder folder;
    const stdfs::path file = eng::Paths_HostedFile(folder.path());
    WriteBytes(file, c.bytes);
    HostedOptions options;
    options.dataDir = folder.path();
    HostedDatabase db(options);
    // The answer to the sign-in shows that the file has been opened and replaced, so the folder
    // can be looked at from here on.
    ASSERT_TRUE(SignInAndWait(db));
    EXPECT_FALSE(db.CurrentUser().empty());

    auto copies = DamagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), c.bytes);  // every byte kept
    EXPECT_TRUE(log_.Mentions("hosted file " + file.string() + " was damaged"));
    EXPECT_TRUE(log_.Mentions("kept aside as " + copies[0].string()));

    // Replacing the file is not enough: the new one must take a write and give it back through the
    // same layer.
    const std::string at = "errorLog/" + db.PushKey();
    ASSERT_TRUE(db.UpdateChildren(at, {{"errMsg", std::string("after the damage")}}));
    ASSERT_TRUE(db.Flush(5s));
    std::optional<HostedTree> tree = ReadAndWait(db, at);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->children.at("errMsg").value, HostedValue(std::string("after the damage")));
  }
}

TEST_F(HostedFileTest, GivenAnEmptyFile_WhenOpened_ThenItIsUsedAsANewStore) {
  // SQLite takes a file of zero length as a new, empty database, so this must not be treated as
  // damage and nothing is put aside.
  WriteBytes(File(), "");
  HostedDatabase db(Options());
  ASSERT_TRUE(SignInAndWait(db));
  EXPECT_TRUE(DamagedCopies(folder_.path()).empty());
}

TEST_F(HostedFileTest, GivenTheFileOpenedAgain_ThenTheCurrentUserIsTheOneMadeTheFirstTime) {
  std::string first;
  {
    HostedDatabase db(Options());
    // The user is known without asking, once the worker has opened the file.
    ASSERT_TRUE(Pump(db, [&] { return !db.CurrentUser().empty(); }));
    first = db.CurrentUser();
  }
  EXPECT_EQ(first.size(), 28u);
  // The first layer was destroyed at the end of its block, so the same user can only have come
  // from the file.
  HostedDatabase db(Options());
  ASSERT_TRUE(SignInAndWait(db));
  EXPECT_EQ(db.CurrentUser(), first);
}

TEST_F(HostedFileTest, GivenAFolderThatCannotHoldTheFile_ThenSignInFailsReadsGiveNoResultAndFlushIsNotHeldUp) {
  HostedOptions options;
  // Neither "not" nor "made" exists, so the file has no folder to be created in.
  options.dataDir = folder_.path() / "not" / "made";
  HostedDatabase db(options);
  EXPECT_FALSE(SignInAndWait(db));
  EXPECT_EQ(db.CurrentUser(), "");
  EXPECT_EQ(ReadAndWait(db, "badDevice"), std::nullopt);
  // Returns true because the path and names are well formed; that the store can't be used only
  // comes out later, in the log.
  EXPECT_TRUE(db.UpdateChildren("errorLog/" + db.PushKey(), {{"errMsg", std::string("lost")}}));
  // True here means that no write is waiting any more, not that the record was stored: a write
  // that failed for good must not keep Flush until its limit.
  EXPECT_TRUE(db.Flush(5s));
  EXPECT_TRUE(log_.Mentions("cannot use hosted file"));
}

}  // namespace
}  // namespace fs::test
