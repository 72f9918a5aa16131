#pragma once
#include <string>
#include <vector>

#include "audio/victory_track.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class audioController;
namespace eng {
class AudioSource;
class Text;
} // namespace eng

// The level's end on "Level End": the victory music, the end screen, the records and the
// unlock of the next level, and the credit of the run's stones when the level closes. The two
// run flags, isEnabledBool and gameOver, live in the world's RunState and outlive scene changes.
class levelEnd : public VictoryTrack {
public:
    // newTrack, the victory track, comes from VictoryTrack.
    float vDuration = 0.0f; // game seconds between the music change and the end screen
    eng::Ref<eng::GameObject> endUI;
    eng::Ref<eng::GameObject> gameStateObject; // the title, with a TranslateText
    eng::Ref<eng::GameObject> HUDObject;
    eng::Ref<eng::GameObject> scoreManager; // carries the end screen's ScoreCounter
    eng::Ref<eng::Text> enemyKilledText;
    std::string nextLevel;                // unlock key written by a won Normal run
    std::vector<std::string> alsoUnlocks; // further keys it writes (a chapter's listing)
    std::string thisLevelNormal;          // record keys; "BestScore" appended for the percentages
    std::string thisLevelHard;
    std::string thisLevelInsane;
    std::string levelName; // names the run's replays, with the difficulty: "Level01-Hard"

    // Hands the run's replay so far to the front end: the end screen's "Save replay", or
    // (`best`) as the best run of its level and difficulty. False when nothing records or
    // it could not be kept.
    bool keepReplay(bool best);

    // Every enemy is gone after the last wave entry (the objective counter's report).
    void LevelIsCompleted();
    // Builds the end screen and stores the outcome. The first call of a run decides it;
    // later ones (a second empty count, a death behind the victory screen) change nothing.
    void CompleteLevel();
    eng::Routine WaitForSound();

    enum class Outcome { None, Victory, Failure };
    struct StoredRecord {
        std::string key;
        int value = 0;
    };
    // How often the level was reported completed in this scene.
    int completionReports() const { return completionReports_; }
    bool hasEnded() const { return ended_; }
    Outcome outcome() const { return outcome_; }
    // The unlock and record keys the end screen wrote, in order.
    const std::vector<StoredRecord>& recordsWritten() const { return recordsWritten_; }
    // Game seconds from the level's first frame to its end screen (what the timer showed).
    float runTime() const { return runTime_; }

    void start() override;
    void onDestroy() override;

private:
    void store(const std::string& key, int value);

    eng::Ref<audioController> theAM;
    eng::Ref<eng::AudioSource> audioSource;
    eng::Ref<eng::GameObject> m_LevelInitialization;

    int completionReports_ = 0;
    bool ended_ = false;
    Outcome outcome_ = Outcome::None;
    std::vector<StoredRecord> recordsWritten_;
    const char* difficulty_ = "Normal"; // the run's, once it ended
    double startTime_ = 0.0;
    float runTime_ = 0.0f;
};
