// The boundary database: the three file layouts, the byte form written,
// free slots kept in place, saving and registering, a file that cannot be
// read whole, the imports and deleting the open database.
#include <gtest/gtest.h>

#include "velkar/waypoints/boundary_db.h"
#include "waypoints_env.h"

namespace {

using namespace WaypointTest;
namespace Mb = Platform::Mb;
using Boundaries::BoundaryLayout;
using Boundaries::S;

// Checks how boundary databases are read, saved, registered, imported and deleted, by comparing
// file bytes, the slot table and the prompts shown. The constants and BdyFile build file text,
// Register puts a file and its index entry on disk, and Open loads it into the shared state behind
// S(). Answers must be queued on the scripted prompter before the call that asks for them, in the
// order of the questions. The import tests build on the same fixture, with a database already open
// and a second folder to import from.
constexpr const char* kMark1 = "\"B1.BM1\",1,\"\",181800,-5400,0,1,0,1,0,\"\"\r\n";
constexpr const char* kMark2 = "\"B1.BM2\",2,\"\",181900,-5400,0,1,0,1,0,\"\"\r\n";
constexpr const char* kMark3 = "\"B1.BM3\",3,\"\",181900,-5300,0,1,0,1,0,\"\"\r\n";

// The fourth value of a boundary line is its mark count, so these three lines belong after a
// boundary line with 3 there.
std::string Marks() { return std::string(kMark1) + kMark2 + kMark3; }
// Two quoted header lines, version and name, each ended by CR LF, then the body unchanged. An
// empty body gives a database without boundaries.
std::string BdyFile(const std::string& version, const std::string& name, const std::string& body) {
  return "\"" + version + "\"\r\n\"" + name + "\"\r\n" + body;
}

class BoundaryDbTest : public WaypointEnv {
 protected:
  // The boundary state lives outside the fixture, so it is cleared both here and in TearDown;
  // otherwise slots would carry over from one test to the next.
  void SetUp() override {
    WaypointEnv::SetUp();
    Boundaries::Reset();
    Boundaries::InitBoundaries();
  }
  void TearDown() override {
    Boundaries::Reset();
    WaypointEnv::TearDown();
  }
  fs::path BFolder() const { return user / "Boundaries"; }
  fs::path BIndex() const { return BFolder() / "qlx00000.bdy"; }
  // Only puts the database on disk; nothing is opened. Entries are appended, so the index keeps
  // the order of the calls.
  void Register(const std::string& name, const std::string& file, const std::string& bytes) {
    DBCatalogue::AppendIndexEntry(BIndex(), {name, file});
    Write(BFolder() / file, bytes);
  }
  // Goes round the selection list: OpenBoundaryDB takes no arguments, so name and file must be in
  // the state before the call.
  void Open(const std::string& name, const std::string& file) {
    S().BoundaryDBName = name;
    S().BoundaryDBFile = file;
    Boundaries::OpenBoundaryDB();
  }
  // A free slot, number 0, shows as "-", so one comparison checks names, positions and the number
  // of slots.
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& b : S().BoundaryTable) out.push_back(b.Number == 0 ? "-" : b.Name);
    return out;
  }
};

// The layout is told by the first value; older layouts take Black and Up
// Diagonal; any displayed value but 0 is -1.
TEST_F(BoundaryDbTest, LayoutsAreToldByTheFirstValue) {
  struct Case {
    std::string bytes;
    BoundaryLayout layout;
    int16_t colour, pattern, displayed;
    std::string name;
  };
  // The seven-value line ends before colour and pattern; the nine-value line adds them as 4 and 5,
  // which differ from the defaults 0 and 2.
  const std::string seven = "\"BA001\",1,\"\",3,-1,1,0\r\n" + Marks();
  const std::string nine = "\"BA001\",1,\"\",3,-1,1,0,4,5\r\n" + Marks();
  // "Ver 3.5" must read as the old layout although 3.5 is greater than 2.18, so comparing versions
  // by size alone would fail here. "Verde Bank" starts with the same three letters as a version
  // but is a boundary's name.
  const std::vector<Case> cases = {
      {BdyFile("Ver 2.17", "Old", seven), BoundaryLayout::Old, 0, 2, -1, "Old"},
      {BdyFile("Ver 2.18", "New", nine), BoundaryLayout::Current, 4, 5, -1, "New"},
      {BdyFile("Ver 2.25", "New", nine), BoundaryLayout::Current, 4, 5, -1, "New"},
      {BdyFile("Ver 3.5", "Short", seven), BoundaryLayout::Old, 0, 2, -1, "Short"},
      {seven, BoundaryLayout::Unversioned, 0, 2, -1, ""},
      {"\"Verde Bank\",1,\"\",3,-1,1,0\r\n" + Marks(), BoundaryLayout::Unversioned, 0, 2, -1, ""},
      {BdyFile("Ver 2.25", "One", "\"BA001\",1,\"\",3,1,1,0,4,5\r\n" + Marks()), BoundaryLayout::Current, 4, 5, -1, "One"},
      {BdyFile("Ver 2.25", "Hid", "\"BA001\",1,\"\",3,0,1,0,4,5\r\n" + Marks()), BoundaryLayout::Current, 4, 5, 0, "Hid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 30));
    Boundaries::BoundaryFile f;
    Platform::VbError e;
    ASSERT_TRUE(Boundaries::ReadBoundaryFile(c.bytes, f, e)) << e.description;
    EXPECT_EQ(f.layout, c.layout);
    EXPECT_EQ(f.name, c.name);
    // Must be an ASSERT, since the next line takes element 0; a failure ends the test, leaving the
    // later cases unrun.
    ASSERT_EQ(f.boundaries.size(), 1u);
    const auto& b = f.boundaries[0];
    EXPECT_EQ(b.Colour, c.colour);
    EXPECT_EQ(b.Pattern, c.pattern);
    EXPECT_EQ(b.Displayed, c.displayed);
    ASSERT_EQ(b.Marks.size(), 3u);
    EXPECT_EQ(b.Marks[2].Name, "B1.BM3");
  }
}

// The current layout byte for byte; a free slot keeps its colour and pattern,
// reads back free and is reused.
TEST_F(BoundaryDbTest, SavedFileIsByteExactAndFreeSlotsStay) {
  // The middle line is a free slot with colour 3 and pattern 1. The text of BA003 holds a line
  // break inside its quotes, so the file cannot be read simply line by line.
  Register("Solent", "qlx00001.bdy",
           BdyFile("Ver 2.25", "Solent",
                   "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks() + "\"\",0,\"\",0,0,0,0,3,1\r\n" +
                       "\"BA003\",3,\"Rocks\r\nhere\",0,0,0,1,15,5\r\n"));
  Open("Solent", "qlx00001.bdy");
  EXPECT_EQ(Names(), (std::vector<std::string>{"BA001", "-", "BA003"}));
  const std::string before = Read(BFolder() / "qlx00001.bdy");
  Boundaries::SaveBoundaryDB();
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), before);

  // A slot emptied in memory is written as a free line with its last colour.
  Boundaries::Slot(3).Number = 0;
  Boundaries::SaveBoundaryDB();
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"),
            BdyFile("Ver 2.25", "Solent",
                    "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks() + "\"\",0,\"\",0,0,0,0,3,1\r\n" +
                        "\"\",0,\"\",0,0,0,0,15,5\r\n"));
}

// A new database without boundaries is still written with its two header
// lines and registered once.
TEST_F(BoundaryDbTest, NewEmptyDatabaseIsWrittenAndRegistered) {
  // The spaces around the name are there to be trimmed: it is stored and registered as "Harbour".
  Prompter().QueueText(" Harbour ");
  Boundaries::CreateNewBoundaryDB();
  EXPECT_EQ(Prompter().Last().title, "New Boundaries Database");
  EXPECT_EQ(Prompter().Last().defaultText, "BDB1");
  EXPECT_EQ(S().BoundaryDBName, "Harbour");
  Boundaries::CloseBoundaryDB(false);
  EXPECT_EQ(Read(BIndex()), "\"Harbour\",\"qlx00001.bdy\"\r\n");
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), "\"Ver 2.25\"\r\n\"Harbour\"\r\n");
  EXPECT_EQ(S().BoundaryDBName, "");
  // A taken name is refused and asked again.
  Prompter().Clear();
  // Three answers for one call: the taken name, OK to the refusal, then an empty name, which ends
  // the asking with no database open.
  Prompter().QueueText("Harbour");
  Prompter().QueueMsgBox(Mb::OK);
  Prompter().QueueText("");
  Boundaries::CreateNewBoundaryDB();
  EXPECT_EQ(Messages(), std::vector<std::string>{"The name entered already exists."});
  EXPECT_EQ(S().BoundaryDBName, "");
}

TEST_F(BoundaryDbTest, VersionedFileIsNamedByItsLineTwoUnversionedByTheIndex) {
  // The index and the file give different names on purpose, to show which one wins.
  Register("Index name", "qlx00001.bdy", BdyFile("Ver 2.25", "File name", ""));
  Register("Plain", "qlx00002.bdy", "\"Verde Bank\",1,\"\",0,-1,1,0\r\n");
  AnswerList(0);
  ASSERT_TRUE(Boundaries::OpenExistingBoundaryDB());
  EXPECT_EQ(S().BoundaryDBName, "File name");
  AnswerList(1);
  ASSERT_TRUE(Boundaries::OpenExistingBoundaryDB());
  EXPECT_EQ(S().BoundaryDBName, "Plain");
  EXPECT_EQ(Names(), std::vector<std::string>{"Verde Bank"});
}

// A file cut inside a boundary keeps the whole ones before it, says so, and
// is never written over unasked.
TEST_F(BoundaryDbTest, TruncatedFileKeepsWholeBoundariesAndAsksBeforeSaving) {
  // Needed for the MainModules hook called below; the other tests call the Boundaries functions
  // directly.
  Boundaries::Install();
  const std::string cut =
      BdyFile("Ver 2.25", "Cut", "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks() + "\"BA002\",2,\"\",3,-1,1,0,4,2\r\n" + kMark1);
  Register("Cut", "qlx00001.bdy", cut);
  AnswerList(0);
  ASSERT_TRUE(Boundaries::OpenExistingBoundaryDB());
  EXPECT_EQ(Names(), std::vector<std::string>{"BA001"});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Error in 'OpenBoundaryDB'\r\n" + Platform::ErrorDescription(62));

  // Drops the load error, so that the count of one and record 0 below refer to the save question
  // alone.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::No);
  MainModules::H().SaveBoundaryDB();  // as at exit
  EXPECT_EQ(Messages().size(), 1u);
  // The low three bits of the MsgBox flags hold the button set; the mask removes icon and
  // default-button bits.
  EXPECT_EQ(Prompter().Records()[0].flags & 7, Mb::YesNo);
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), cut);

  // The earlier No did not settle the matter: the next save asks again. Yes keeps the cut file as
  // .bak and writes BA001 alone, so BA002 and its one mark remain only in the backup.
  Prompter().QueueMsgBox(Mb::Yes);
  MainModules::H().SaveBoundaryDB();
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy.bak"), cut);
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), BdyFile("Ver 2.25", "Cut", "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks()));
}

TEST_F(BoundaryDbTest, DeletingTheOpenDatabaseClosesItUnsaved) {
  Register("A", "qlx00001.bdy", BdyFile("Ver 2.25", "A", ""));
  Register("B", "qlx00002.bdy", BdyFile("Ver 2.25", "B", ""));
  Open("B", "qlx00002.bdy");
  AnswerList(0);  // A: not the open one
  Prompter().QueueMsgBox(Mb::OK);
  Boundaries::DeleteBoundaryDB();
  EXPECT_EQ(S().BoundaryDBName, "B");
  // With A gone from the index, B has moved up to entry 0.
  AnswerList(0);  // B
  Prompter().QueueMsgBox(Mb::OK);
  Boundaries::DeleteBoundaryDB();
  EXPECT_EQ(S().BoundaryDBName, "");
  EXPECT_FALSE(fs::exists(BFolder() / "qlx00002.bdy")) << "the deleted file is not written again";
  EXPECT_EQ(Read(BIndex()), "");
}

class BoundaryImportTest : public BoundaryDbTest {
 protected:
  // Solent starts open, registered and without boundaries, so importing a file of that name
  // clashes.
  void SetUp() override {
    BoundaryDbTest::SetUp();
    source = MakeDir("stick");
    Register("Solent", "qlx00001.bdy", BdyFile("Ver 2.25", "Solent", ""));
    Open("Solent", "qlx00001.bdy");
  }
  // The browse answer is queued first because the file is chosen before any other question. The
  // leftover check runs after each import, a cancelled one included.
  void Import(const std::string& bytes, const std::function<void()>& answers = nullptr) {
    Write(source / "qlx00007.bdy", bytes);
    AnswerBrowse(source, "qlx00007.bdy");
    if (answers) answers();
    Boundaries::ImportBoundaryDB();
    EXPECT_FALSE(fs::exists(BFolder() / "qlx99999.bdy")) << "the landed copy goes";
  }
  fs::path source;
};

TEST_F(BoundaryImportTest, FreeNameClashAndUnversioned) {
  const std::string poole = BdyFile("Ver 2.25", "Poole", "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks());
  Import(poole);
  EXPECT_EQ(S().BoundaryDBName, "Poole");
  // The import takes the next free number after Solent's 1, not the 7 of the source file.
  EXPECT_EQ(S().BoundaryDBFile, "qlx00002.bdy");
  EXPECT_EQ(Read(BFolder() / "qlx00002.bdy"), poole);

  // Clash: No with an empty alternative asks again; Cancel keeps Poole open.
  const std::string solent = BdyFile("Ver 2.25", "Solent", "\"BA001\",1,\"\",3,-1,1,0,4,2\r\n" + Marks());
  Prompter().Clear();
  Import(solent, [&] {
    Prompter().QueueMsgBox(Mb::No);
    Prompter().QueueText("");
    Prompter().QueueMsgBox(Mb::Cancel);
  });
  const auto& r = Prompter().Records();
  // Record 0 is the browse; then come the question, the name prompt and the same question again.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].text, "A Boundary Database called \"Solent\" already exists.\n\n"
                       "Do you wish to replace the existing Boundary Database?");
  EXPECT_EQ(r[1].title, "Boundary Database Import");
  EXPECT_EQ(r[2].text, "Enter an alternative Boundary Database name");
  EXPECT_EQ(r[3].text, r[1].text);
  EXPECT_EQ(S().BoundaryDBName, "Poole");
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), BdyFile("Ver 2.25", "Solent", ""));

  // Yes writes over the existing database's file.
  Import(solent, [&] { Prompter().QueueMsgBox(Mb::Yes); });
  EXPECT_EQ(S().BoundaryDBName, "Solent");
  EXPECT_EQ(S().BoundaryDBFile, "qlx00001.bdy");
  EXPECT_EQ(Read(BFolder() / "qlx00001.bdy"), solent);

  // An unversioned file has no name: it is asked for.
  Prompter().Clear();
  Import("\"Verde Bank\",1,\"\",3,-1,1,0\r\n" + Marks(), [&] { Prompter().QueueText("Old plotter"); });
  EXPECT_EQ(Prompter().Last().title, "Boundary Database Import");
  EXPECT_EQ(S().BoundaryDBName, "Old plotter");
  EXPECT_EQ(Names(), std::vector<std::string>{"Verde Bank"});
  // Solent still has one entry: replacing it reused its file and its place in the index.
  EXPECT_EQ(Read(BIndex()),
            "\"Solent\",\"qlx00001.bdy\"\r\n\"Poole\",\"qlx00002.bdy\"\r\n\"Old plotter\",\"qlx00003.bdy\"\r\n");
}

}  // namespace
