#include "outcome/level_end.hpp"

void levelEnd::LevelIsCompleted() {
    // The victory track and the end screen hang off this report; until they are built the
    // report is only counted.
    ++completionReports_;
}
