/*
 * Shows a rooster's stats as pairs of labels, a value and a coloured training boost, both placed
 * at the same point. The setters write the texts, and after each change alignStat decides whether
 * the value stands centred on the point or shares it with the boost. The number of a RoosterStat
 * is the index into the positions, labels and boost texts alike, so their order must agree. The
 * rooster is only read and its pointer not kept, so new stats appear only after another call.
 */
#include "game/roosters/widgets/rooster_stat_node.h"

namespace Galdora {

namespace {

constexpr float kFontSize = 8;
const engine::Color4B kBoostColor(107, 178, 60, 255);
const engine::Vec2 kAnchorBottomLeft(0, 0);
const engine::Vec2 kAnchorBottomRight(1, 0);
const engine::Vec2 kAnchorBottomMiddle(0.5f, 0);
constexpr int kHp = static_cast<int>(RoosterStat::HP);

// A boost of 5 gives "+5"; zero or less gives an empty text, which alignStat takes as "no boost".
std::string boostText(int boost) {
    return boost > 0 ? "+" + std::to_string(boost) : std::string();
}

gdLabel* roosterStatNodeMakeLabel(engine::TextHAlignment alignment) {
    return gdLabel::create("", kFontSize, engine::Size::ZERO, alignment,
                           engine::TextVAlignment::BOTTOM, LabelStyle::FirstOutlineShadow);
}

}  // namespace

RoosterStatNode* RoosterStatNode::create(const RoosterData* rooster, const Positions& positions) {
    return engine::createRef(new RoosterStatNode(),
                             [&](RoosterStatNode* node) { return node->init(rooster, positions); });
}

bool RoosterStatNode::init(const RoosterData* rooster, const Positions& positions) {
    if (!Node::init()) {
        return false;
    }
    for (int stat = 0; stat < kStatCount; ++stat) {
        gdLabel* value = roosterStatNodeMakeLabel(engine::TextHAlignment::RIGHT);
        gdLabel* boost = roosterStatNodeMakeLabel(engine::TextHAlignment::LEFT);
        if (!value || !boost) {
            // Labels already added belong to the node and go with it when creation fails.
            return false;
        }
        value->setPosition(positions[stat]);
        // Both labels get the same position on purpose; their anchors, set in alignStat, keep them
        // apart.
        boost->setPosition(positions[stat]);
        boost->setTextColor(kBoostColor);
        addChild(value);
        addChild(boost);
        _valueLabels[stat] = value;
        _boostLabels[stat] = boost;
    }
    // HP shows no training boost, and setTrainingVisible keeps this label hidden too.
    _boostLabels[kHp]->setVisible(false);
    if (rooster) {
        setRoosterData(rooster);
    } else {
        // Without a rooster each value reads "0" and the boosts are empty.
        setRoosterStats(0, 0, 0, 0);
        setRoosterTrainingStats(0, 0, 0);
    }
    return true;
}

void RoosterStatNode::setRoosterData(const RoosterData* rooster) {
    // init fills the arrays in index order, so the last pair being set proves that the earlier
    // ones are.
    if (!rooster || !_valueLabels.back() || !_boostLabels.back()) {
        return;
    }
    setRoosterStats(rooster->getRoosterStat(RoosterStat::HP),
                    rooster->getRoosterStat(RoosterStat::Strength),
                    rooster->getRoosterStat(RoosterStat::Charisma),
                    rooster->getRoosterStat(RoosterStat::Agility));
    setRoosterTrainingStats(rooster->getRoosterTrainingStat(RoosterStat::Strength),
                            rooster->getRoosterTrainingStat(RoosterStat::Charisma),
                            rooster->getRoosterTrainingStat(RoosterStat::Agility));
}

void RoosterStatNode::setRoosterStats(int hp, int strength, int charisma, int agility) {
    // Must follow the order of the RoosterStat numbers, because the index also selects the label.
    const int values[kStatCount] = {hp, strength, charisma, agility};
    for (int stat = 0; stat < kStatCount; ++stat) {
        _valueLabels[stat]->setString(std::to_string(values[stat]));
        alignStat(stat);
    }
}

void RoosterStatNode::setRoosterTrainingStats(int strength, int charisma, int agility) {
    // Clears any HP boost text, so that the HP value is centred.
    setRoosterTrainingStatLabelText(kHp, boostText(0));
    setRoosterTrainingStatLabelText(static_cast<int>(RoosterStat::Strength), boostText(strength));
    setRoosterTrainingStatLabelText(static_cast<int>(RoosterStat::Charisma), boostText(charisma));
    setRoosterTrainingStatLabelText(static_cast<int>(RoosterStat::Agility), boostText(agility));
}

void RoosterStatNode::setRoosterTrainingStatLabelText(int stat, const std::string& text) {
    if (stat < 0 || stat >= kStatCount) {
        return;
    }
    // The text is kept beside the label because alignStat and getBoostText read this copy. Setting
    // only the label would leave the value aligned for the old text.
    _boostTexts[stat] = text;
    _boostLabels[stat]->setString(text);
    alignStat(stat);
}

void RoosterStatNode::setTrainingVisible(bool visible) {
    for (int stat = 0; stat < kStatCount; ++stat) {
        // Changes visibility alone. The values do not move, since alignment depends on the boost
        // text and not on whether it is shown.
        _boostLabels[stat]->setVisible(visible && stat != kHp);
    }
}

gdLabel* RoosterStatNode::getValueLabel(RoosterStat stat) const {
    const int index = static_cast<int>(stat);
    return index >= 0 && index < kStatCount ? _valueLabels[index] : nullptr;
}

gdLabel* RoosterStatNode::getBoostLabel(RoosterStat stat) const {
    const int index = static_cast<int>(stat);
    return index >= 0 && index < kStatCount ? _boostLabels[index] : nullptr;
}

const std::string& RoosterStatNode::getBoostText(RoosterStat stat) const {
    // A static, so the reference returned for an unknown stat stays valid after the call.
    static const std::string kNone;
    const int index = static_cast<int>(stat);
    return index >= 0 && index < kStatCount ? _boostTexts[index] : kNone;
}

// With the point at x 40, a value of 12 and a boost of "+5", the "12" ends at 40 and the "+5"
// begins there. Without a boost the "12" is centred on 40.
void RoosterStatNode::alignStat(int stat) {
    gdLabel* value = _valueLabels[stat];
    gdLabel* boost = _boostLabels[stat];
    if (_boostTexts[stat].empty()) {
        value->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        value->setAnchorPoint(kAnchorBottomMiddle);
        return;
    }
    value->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    value->setAnchorPoint(kAnchorBottomRight);
    boost->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    boost->setAnchorPoint(kAnchorBottomLeft);
}

}  // namespace Galdora
