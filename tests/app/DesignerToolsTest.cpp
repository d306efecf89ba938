// The designers' tools from the command line: the table check and the game's refusal of broken tables,
// and the balance simulator's plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/CheckData.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/Simulator.h"
#include "content/Content.h"
#include "engine/Log.h"
#include "game/data/DataCheck.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped tables in a folder of its own, with the sushi table's Maguro row cut short.
struct BrokenTables {
  // Copies the files named in DataCheck::kFiles, then rewrites sushi.csv with its third line cut
  // to two cells. The folder member is declared further down, but its initializer still runs
  // before this body, so the path is ready here.
  BrokenTables() {
    fs::create_directories(folder / "tables");
    for (const char* name : DataCheck::kFiles)
      fs::copy_file(content::AssetFolder() + "/tables/" + name, folder / "tables" / name,
                    fs::copy_options::overwrite_existing);
    std::ifstream in(folder / "tables/sushi.csv");
    std::string header1, header2, maguro, rest, line;
    std::getline(in, header1);
    std::getline(in, header2);
    std::getline(in, maguro);
    while (std::getline(in, line)) rest += line + "\n";
    // The input has to be closed before the same path is opened for writing, which truncates it.
    // By now the remaining rows are held in rest.
    in.close();
    // The temporary stream is flushed and closed at the end of this statement, so the table is
    // complete on disk when the constructor returns. The new row has the cells 1 and Maguro, hence
    // "found 2".
    std::ofstream(folder / "tables/sushi.csv") << header1 << "\n" << header2 << "\n1,Maguro\n" << rest;
  }
  ~BrokenTables() { fs::remove_all(folder); }
  // The process id keeps test processes that run side by side apart. Two instances alive in one
  // process would share the folder, so each test makes just one.
  fs::path folder = fs::temp_directory_path() / ("sushi-broken-" + std::to_string(::getpid()));
};

// Rewinds first, because the stream still stands at the end of what was written. The character is
// held in an int so that EOF stays distinct from the byte 0xFF.
std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(CheckDataTest, PrintsEveryLineAndFailsOnBrokenTablesAndPassesTheShippedOnes) {
  BrokenTables broken;
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(app::CheckData((broken.folder / "tables").string(), out), 1);
  const std::string text = ReadAll(out);
  EXPECT_THAT(text, testing::HasSubstr((broken.folder / "tables/sushi.csv").string() +
                                       ":3: expected 12 cells, found 2\n"));
  // The cut row also shows up in a second table: stage.csv names Maguro, and that is reported in
  // the same run. The check therefore does not stop at its first finding.
  EXPECT_THAT(text, testing::HasSubstr("stage.csv:3: normal1 names Maguro, which"));
  std::fclose(out);

  out = std::tmpfile();
  // Tables that pass give exit code 0 and print nothing at all, which the empty text below
  // confirms.
  EXPECT_EQ(app::CheckData(app::ShippedTableFolder(), out), 0);
  EXPECT_EQ(ReadAll(out), "");
  std::fclose(out);
}

TEST(CheckDataTest, TheGameRefusesToStartOnBrokenTables) {
  BrokenTables broken;
  const char* before = std::getenv("SUSHI_ASSETS");
  // The value is copied because a later setenv may invalidate the pointer from getenv. Afterwards
  // the pointer is only compared with null, to tell a variable that was unset from one that was
  // set to an empty string.
  const std::string saved = before ? before : "";
  ::setenv("SUSHI_ASSETS", broken.folder.c_str(), 1);
  app::Options options;
  options.headless = true;
  options.frames = 5;
  // The data folder lies inside the broken one, so the destructor removes whatever the run may
  // write there.
  options.dataDir = (broken.folder / "data").string();
  app::Game game(options);
  // The log and stderr are captured separately: the table message must reach stderr while the log
  // stays empty.
  engine::LogCapture log;
  testing::internal::CaptureStderr();
  const int code = game.Run();
  const std::string printed = testing::internal::GetCapturedStderr();
  // The environment belongs to the whole process, so it is put back before the checks; later tests
  // would otherwise look for their assets in a deleted folder.
  if (before)
    ::setenv("SUSHI_ASSETS", saved.c_str(), 1);
  else
    ::unsetenv("SUSHI_ASSETS");
  EXPECT_EQ(code, 1);
  EXPECT_THAT(printed, testing::HasSubstr("sushi.csv:3: expected 12 cells, found 2"));
  EXPECT_THAT(log.Lines(), testing::IsEmpty()) << "no table was loaded, no scene started";
}

TEST(SimulatorTest, APlayIsSeededAndSkillPays) {
  // Stage, skill and seed are the same in both calls, so equal results show that nothing else
  // steers a play.
  const app::PlayResult a = app::SimulatePlay("Stage01", 0.9f, 5);
  const app::PlayResult b = app::SimulatePlay("Stage01", 0.9f, 5);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.longestChain, b.longestChain);
  EXPECT_GT(a.longestChain, 1);
  // Only the skill differs from the first play, 0 against 0.9, so the gap in score and chain comes
  // from skill alone.
  const app::PlayResult clumsy = app::SimulatePlay("Stage01", 0, 5);
  EXPECT_GT(a.score, clumsy.score);
  EXPECT_GT(a.longestChain, clumsy.longestChain);
}

TEST(SimulatorTest, SkillSetsTheReactionDelayAndTheShareOfWrongDrops) {
  // These are the two ends of the skill range. Skill 1 waits 6 frames and makes no wrong drops;
  // skill 0 waits 60 frames and drops wrongly half the time.
  const auto perfect = app::SkillSettings(1, 0), clumsy = app::SkillSettings(0, 0);
  EXPECT_EQ(perfect.thinkFrames, 6);
  EXPECT_FLOAT_EQ(perfect.wrongRate, 0);
  EXPECT_EQ(clumsy.thinkFrames, 60);
  EXPECT_FLOAT_EQ(clumsy.wrongRate, 0.5f);
}

TEST(DesignerOptionsTest, NewFlags) {
  // The refused rows mark the limits: a count of 0 plays, a skill above 1, and --skill or --stage
  // given without --simulate.
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"sushi", "--check-data"}, true},
      {{"sushi", "--check-data", "/tmp/t"}, true},
      {{"sushi", "--check-data", "--seed", "1"}, true},
      {{"sushi", "--simulate", "200", "--stage", "Tsukiji", "--skill", "0.5"}, true},
      {{"sushi", "--simulate", "0"}, false},
      {{"sushi", "--simulate", "5", "--skill", "1.5"}, false},
      {{"sushi", "--skill", "0.5"}, false},
      {{"sushi", "--stage", "Tsukiji"}, false},
      {{"sushi", "--debug-overlay"}, true},
  };
  for (const Case& c : cases) {
    app::ParseResult r = app::ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    // An absent exitCode means that the options were accepted and the program may go on. The first
    // flag labels a failing row.
    EXPECT_EQ(!r.exitCode, c.ok) << c.args[1];
  }
  const char* args[] = {"sushi",   "--check-data", "/tmp/t",  "--simulate", "3",
                        "--stage", "Stage02",      "--skill", "0.25"};
  // The 9 is the length of args with the program name included, and has to change along with the
  // array.
  app::Options o = app::ParseOptions(9, args).options;
  EXPECT_EQ(o.checkDataDir, "/tmp/t");
  EXPECT_EQ(o.simulate, 3);
  EXPECT_EQ(o.simulateStage, "Stage02");
  EXPECT_FLOAT_EQ(o.skill, 0.25f);
}

}  // namespace
