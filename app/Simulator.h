#pragma once
// `--simulate N`: the designers' balance run. Every stage (or the one asked for) is played N times,
// headless, by the automatic player at a skill, each play seeded by its number in the run, on a preference
// store of its own in memory, so that the player's saved progress is never touched. A play lasts the
// stage's game time and ends at its result; the rewarded extra time is never offered, since the store has
// no finished play.
//
// The plays run in child processes of the same executable (one per core, each given a range of play
// numbers through a hidden flag and writing one result line per play to a pipe), not in threads: the
// engine keeps one current runtime per process, and a crashed or stuck play then stays in its own
// process. The results do not depend on the number of processes.
#include <cstdint>
#include <string>

#include "app/AutoPlayer.h"
#include "app/Options.h"

namespace app {

struct PlayResult {
  int score = 0;
  int longestChain = 0;
};

/// The automatic player's settings at a skill from 0 to 1.
AutoPlayer::Settings SkillSettings(float skill, uint64_t seed);
/// One whole play of a stage scene (such as "Stage01") from ready-go to its result.
PlayResult SimulatePlay(const std::string& stageScene, float skill, uint64_t seed);

/// The parent: starts the children, shows progress on a terminal and prints the report; the exit code.
int Simulate(const Options& options, const char* argv0);
/// A child: plays its range and writes "NUMBER SCORE CHAIN" lines to standard output.
int RunSimulationWorker(const Options& options);

}  // namespace app
