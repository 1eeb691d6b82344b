#pragma once

// A saved game: a header of 269 bytes (Int32 format version, Double wall-clock time of saving,
// Byte difficulty, the 256-byte country id at 13), then one zlib stream of the body, which is
// the nineteen sections below in this order, each written and read by the list it belongs to.

#include "core/rtl/Streams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

inline constexpr std::int32_t kSaveGameVersion = 3;
inline constexpr std::int64_t kSaveHeaderSize = 269;
// Several whole games: a body inflating beyond this is not a saved game.
inline constexpr std::size_t kMaxSaveBody = std::size_t{256} << 20;

enum tSaveSection : std::uint8_t {
    ssGameState = 1,
    ssMissionData,
    ssGround,
    ssPlants,
    ssWildPlants,
    ssTerritories,
    ssBuildings,
    ssStorage,
    ssStorageAI,
    ssMarket,
    ssPlantData,
    ssVehicles,
    ssVehiclesAI,
    ssContracts,
    ssStatistics,
    ssFarmer,
    ssUnlockedFlags,
    ssMapElementIDCounter,
    ssLogMessages
};
inline constexpr int kSaveSectionCount = 19;
static_assert(kSaveSectionCount == ssLogMessages, "one count for every section");

// The section's name for messages ("territories"); empty outside 1..19.
const char* SaveSectionName(int section);

// The body of the running game, with where each section starts (start[s - 1] for section s,
// start[19] the end).
struct tSaveBody {
    std::vector<std::uint8_t> bytes;
    std::array<std::int64_t, kSaveSectionCount + 1> start{};

    std::span<const std::uint8_t> Section(int section) const;
};
// Writes the nineteen sections of the running game; section 1 holds clockRunning false. The
// memory of reuse, an earlier body's, is written over: fresh memory of a whole body costs more
// than writing it. Its size is how much of it holds zeros; room enough of them for the whole
// body is written as it is, any other is emptied first.
tSaveBody WriteSaveBody(std::vector<std::uint8_t> reuse = {});

// The running game, written to memory to be put back when a load fails.
class TRunningGameSnapshot {
public:
    // Takes the running game as it is now.
    TRunningGameSnapshot();
    // Puts it back: the game state, every list, SaveFileVersion and the clock's flags.
    void Restore() const;
    // Hands out the memory of the body, emptied, after which Restore has nothing to put back.
    std::vector<std::uint8_t> TakeBody();

private:
    tSaveBody body_;
    std::vector<std::uint8_t> gameState_;
    std::int32_t saveFileVersion_ = 0;
    bool minTempPending_ = false;
    bool updatePending_ = false;
    bool hadMap_ = false;
};

// Writes the running game to the file, replacing it as a whole or not at all; a temporary file
// a killed save left beside it is removed first. Throws EStreamError when the file cannot be
// written; the game and the old file stay as they were.
void SaveGameToFile(const std::string& path);
// The file's bytes as SaveGameToFile writes them.
std::vector<std::uint8_t> SaveGameToBytes();

// Replaces the running game by the file's. False, with the game as it was and the reason kept
// for LastLoadGameError, when the file cannot be read or anything in it is wrong.
bool LoadGameFromFile(const std::string& path);
bool LoadGameFromBytes(std::span<const std::uint8_t> file);
// Reads one section alone over the running game, as a load reads it, and consumes it exactly;
// false with the reason, the game as it was. For the fuzzing of each reader.
bool LoadSaveSection(int section, std::span<const std::uint8_t> bytes);
// Why the last load failed: the section, the body offset and what was wrong.
const std::string& LastLoadGameError();

// The monthly autosave: writes the body at once, then compresses and writes the file on a worker,
// touching nothing of the game; never throws. On a process held to one or two CPUs the worker
// compresses on one thread below the game's. A failure keeps the old file and is written to the
// log when the autosave is waited for.
void AutosaveGame(const std::string& path);
// The clock's look at the autosave, once a tick: its result is taken, waiting for the worker if
// need be, and its failure told, at the 1000th tick after it began, the same game time in every
// run; before that a worker found done only hands back the body's memory.
void LookAtAutosave();
// Waits for an autosave still being written and logs its failure. Every save and load waits
// first, the program before it ends.
void WaitForAutosave();
// The room kept for the next body, in bytes.
std::size_t SaveBodyRoomBytes();
// Waits for the autosave's worker as WaitForAutosave does, leaving its failure to be told at the
// clock's set tick.
void FinishAutosave();
// Makes the room the next body is written into on a worker, zeros enough for it, when there is
// none yet: fresh memory costs more to touch the first time than the whole body costs to write,
// and an autosave would pay it, and the zeroing, within a game tick. The autosave's worker zeroes
// its body's memory once the file is written and keeps it for the next month, so this makes room
// only at a new game's start and before the first month's turn of a game new or loaded; nothing
// while a worker runs, whose room comes back with its result.
void PrepareSaveBody();
// Lets the room kept for the next body go, once any autosave is written: a new game's bodies
// are its own size, and the old game's room would stay resident through the whole new game.
void ForgetSaveBodyRoom();

// The slot files of the load and save pages: 1 "autosave.dat", 2..8 "save01.dat".."save07.dat";
// empty outside 1..8.
std::string SaveSlotFileName(int slot);

struct tSaveHeader {
    bool valid = false;
    double saveTime = 0;
    std::string difficultyText;
    std::uint8_t difficulty = 0;
    std::string countryID;
};
// The header of a save for the page's caption: not valid for a missing or short file, nor for a
// version, difficulty or country that the load refuses.
tSaveHeader ReadSaveHeader(const std::string& path);

// Reads "settings.dat" into GameSettings, a volume or unit outside its range taken as the
// nearest one the game has; a record shorter than 507 bytes keeps the defaults for the fields it
// lacks. A missing file gives the defaults, written at once. A file that cannot be read gives the
// defaults and is left as it is until the next save of the settings keeps it aside as
// "settings.dat.bad"; a damaged one is kept beside as "settings.dat.bad" (replacing
// an older one) before the defaults are written. Returns the line that tells the player which
// of the two happened, empty otherwise. Only an error while writing the file reaches the caller.
std::string LoadSettingsFile(const std::string& path);
// Writes the game date and the compressed settings record, replacing the file as a whole.
void SaveSettingsFile(const std::string& path);

} // namespace quorvane
