/*
 * Runs a tutorial step as a sequence of taps: init loads its texts and nodes, and onTouch of the
 * step's kind then shows a text, lifts the nodes or reports that nothing is left. init takes the
 * first tap itself, so the first text or lift needs no touch. What is shown or lifted goes through
 * the TutorialSystem passed at construction, which must outlive the step.
 */
#include "game/world/tutorial/tutorial_object.h"

#include "game/world/campaign/campaign_system.h"
#include "game/world/tutorial/tutorial_system.h"

namespace Galdora {

namespace {

// The key of a step's text; the campaign hint carries the campaign's hint stage.
std::string textKey(const std::string& text) {
    const std::string format = TutorialStepsTable::kCampaignHintFormat;
    if (text != format) {
        return text;
    }
    // Everything from "%d" on gives way to the number, so a format "X_%d" at stage 3 gives "X_3".
    // The stage is read when the step starts, not when the text is shown.
    const std::string number = std::to_string(CampaignSystem::getInstance()->hintStage);
    return format.substr(0, format.find("%d")) + number;
}

}  // namespace

void TutorialBase::init(TutorialSteps step, bool guide) {
    init(step, {}, false, guide);
}

void TutorialBase::init(TutorialSteps step, const std::vector<engine::Node*>& nodes,
                        bool keepInPlace, bool guide) {
    _step = step;
    _guide = guide;
    _keepInPlace = keepInPlace;
    _texts.clear();
    if (const TutorialStepRow* row = TutorialStepsTable::find(step)) {
        for (const std::string& text : row->texts) {
            _texts.push_back(textKey(text));
        }
    }
    _nodes.clear();
    // Null nodes are dropped here; the others are held by reference until the step is refilled or
    // destroyed.
    for (engine::Node* node : nodes) {
        if (node) {
            _nodes.emplace_back(node);
        }
    }
    _system.closeBubbleAndLogoSprite();
    if (_guide) {
        _system.openLogoSprite();
    }
    // The answer is ignored, so a step that shows nothing at this point is not ended by init.
    onTouch();
}

bool TutorialBase::showNextText() {
    if (_texts.empty()) {
        return false;
    }
    const std::string key = _texts.front();
    _texts.pop_front();
    _system.showMessage(key);
    return true;
}

void TutorialBase::liftNodes() {
    if (_lifted) {
        return;
    }
    // Set before the nodes are handed over, so that a further tap cannot lift them twice.
    _lifted = true;
    std::vector<engine::Node*> nodes;
    nodes.reserve(_nodes.size());
    for (const auto& node : _nodes) {
        nodes.push_back(node.get());
    }
    _system.addNode(nodes, _keepInPlace);
}

std::unique_ptr<TutorialBase> TutorialBase::make(TutorialKind kind, TutorialSystem& system) {
    switch (kind) {
        case TutorialKind::TextsOnly:
            return std::make_unique<TutorialObject01>(system);
        case TutorialKind::TextsThenWaitForNode:
            return std::make_unique<TutorialObject02>(system);
        case TutorialKind::WaitForNode:
            return std::make_unique<TutorialObject03>(system);
        case TutorialKind::TextsThenTapToEnd:
            return std::make_unique<TutorialObject04>(system);
        case TutorialKind::NodesTapToEnd:
            return std::make_unique<TutorialObject05>(system);
    }
    return nullptr;
}

bool TutorialObject01::onTouch() {
    return showNextText();
}

bool TutorialObject02::onTouch() {
    if (!showNextText()) {
        return false;
    }
    // The count is taken after the text was removed, so 0 means the last one is now on screen.
    // With two texts, init shows the first and the first tap shows the second and lifts the nodes.
    // Without texts the lift is never reached.
    if (getTextsLeft() == 0) {
        liftNodes();
        _waitsForNode = true;
    }
    return true;
}

// The answer is false from the start; _waitsForNode is what keeps the step running.
bool TutorialObject03::onTouch() {
    liftNodes();
    _waitsForNode = true;
    return false;
}

bool TutorialObject04::onTouch() {
    if (!showNextText()) {
        return false;
    }
    if (getTextsLeft() == 0) {
        liftNodes();
    }
    return true;
}

bool TutorialObject05::onTouch() {
    liftNodes();
    return false;
}

}  // namespace Galdora
