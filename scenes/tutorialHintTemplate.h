#pragma once
// The first-minute hint over the mode-button row, and the lessons a level teaches: on the
// first kTeachingLevels levels of the progression, the first stretch of each kind of ground (and
// the first rock wall) that no earlier level has, and on the very first level the bike at the
// start and the road after the first water.
#include <string>
#include <vector>

#include "scenes/levelFile.h"
#include "ui/tutorialHintUI.h"

namespace kestrel {

class buttonsPanelUI;

class tutorialHintTemplate {
  public:
    static constexpr size_t kTeachingLevels = 3;

    // The lessons of the level named so, whose file is `level`; none past the first levels.
    static std::vector<tutorialHintUI::lesson> LessonsFor(const std::string& levelName,
                                                          const levelFile& level);
    // Builds the hint into the row; null when there is nothing to teach.
    static tutorialHintUI* Build(buttonsPanelUI& row, std::vector<tutorialHintUI::lesson> lessons);
};

}  // namespace kestrel
