// Seeded random play of the game started in this process (GameRun.h): a player's keys, drawn from
// a seed, from the title through the world map, the course list, a stage, its pause menu, its
// results and the rankings, with what must hold after every frame (no close request, no guarded
// index, no message box, the stage's work within the play benchmark's) and at the end (the attempt
// being played, saved as a replay and viewed, ends where the play ended). A failing sequence is
// shrunk to the fewest frames and keys that still fail the same way.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// The keys a frame holds down, one bit each.
enum SequenceKey { SKEY_LEFT, SKEY_RIGHT, SKEY_UP, SKEY_DOWN, SKEY_Z, SKEY_X, SKEY_C, SKEY_V, SKEY_A, SKEY_S,
                   SKEY_D, SKEY_F, SKEY_PAUSE, SKEY_F3, SKEY_COUNT };

// Where a sequence starts: the title itself, a new story on the world map, a course of the course
// list (chosen through the title), or the free play of a stage (the title's file dialog skipped).
enum SequenceRoute { ROUTE_TITLE, ROUTE_STORY, ROUTE_COURSE, ROUTE_STAGE, ROUTE_COUNT };

struct cSequence {
    uint32_t              nSeed = 0;
    int                   nRoute = ROUTE_TITLE;
    int                   nIndex = 0;       // the course number (1 ..) or the stage's place among the routes' stages
    int                   nRankingReg = 0;  // the option's registration mode, one that asks for no name
    std::vector<uint16_t> vFrames;          // the keys of each frame

    std::string Describe() const;
};

struct cSequenceOutcome {
    std::string strFailure;                 // empty when everything held
    int         nFrame = -1;                // the frame it was found after (the end: vFrames.size())
    int         nReplaysChecked = 0;
};

// The routes' places: the stage files of the project the game plays (UseProjectStages), and the
// courses of the project that a new player can choose.
// True when the game plays the tour project (its first stage file is in the project made for the
// run), else the sample.
bool PlaysTour();
// The routes' stage files become the project's: the sample's, or the tour's but its broken files
// (the message box of their picture fails a sequence; it is the end-to-end run's to see).
void UseProjectStages();
int  SequenceStageCount();
const std::string& SequenceStagePath(int index);
int  CourseCount();

// A sequence of the frames given on a route, or on one the seed chooses (route -1).
cSequence MakeSequence(uint32_t seed, int frames, int route = -1, int index = 0);
// Plays the sequence from a fresh start of its route, checking every frame.
cSequenceOutcome RunSequence(const cSequence& sequence);
// The kind of a failure: its text up to the first colon, which shrinking keeps.
std::string FailureKind(const std::string& failure);
// Fewer frames and keys that fail the same way, trying at most the runs given within the time
// given (milliseconds).
cSequence ShrinkSequence(const cSequence& sequence, const std::string& failure, int nMostRuns, DWORD dwMostMs);

// Frames as text and back: runs of a key set and a count, "r40 rZ3 -12" (- for no key; l r u d the
// arrows, Z X C V A S D F the buttons, P the pause key, R the ranking key F3).
std::string FormatFrames(const std::vector<uint16_t>& frames);
std::vector<uint16_t> ParseFrames(const char* text);

// Sets up what every run needs besides the started game (the project's stages, key source, fixed
// attempt seeds, the frame pacer): call once after the game has started.
void PrepareSequences();
// Undoes PrepareSequences.
void EndSequences();
