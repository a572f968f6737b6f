/*
 * Builds one page of the dungeon book and keeps its countdown running. A page is made either for a
 * dungeon, with rewards, enter button and status, or as the empty page with two texts; both start
 * from the same background, whose size becomes the page's. The page works on its own copy of the
 * dungeon but asks DungeonSystem for the player's record and the current id. Taps and the end of
 * the dungeon's time go out through the two callbacks, and either call may lead to this page being
 * removed.
 */
#include "game/world/dungeons/dungeone_page_ui.h"

#include <algorithm>
#include <cstdint>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/services/user_system.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/world/dungeons/dungeon_system.h"

namespace Galdora {

namespace {

const char* const kDungeonePageUiSheets[] = {"Buttons", "Dungeone", "CommonAssets", "Arsenal"};
const char* const kDungeonePageUiBackgroundFrame = "DUNGEONE_pageBack_withLight.png";
const char* const kCaptionBackFrame = "DUNGEONE_textBack.png";
const char* const kRewardPanelFrame = "DUNGEONE_rewardBack.png";
const char* const kTileFrame = "DUNGEONE_blackRect.png";
const char* const kEnterFrame = "BUTTON_LongGreen.png";
const char* const kDungeonePageUiGemFrame = "CA_Gem.png";
const char* const kDungeonePageUiGoldFrame = "CA_Gold.png";
const char* const kDoneBadgeFrame = "DUNGEONE_doneBadge.png";
const char* const kProgressBadgeFrame = "DUNGEONE_progressBadge.png";
const char* const kTimeContainerFrame = "DUNGEONE_timeContainer.png";
const char* const kSpecialSketchFrame = "DUNGEONE_sketch_special.png";
const char* const kItemIconFolder = "item_icons/";

constexpr float kNameTop = 105;
constexpr float kDungeonePageUiNameSize = 12;
constexpr float kSketchLift = 15;
const engine::Vec2 kCaptionAt(-2, 215.17f);  // x from the page's middle
constexpr float kCaptionScale = 0.66f;
constexpr float kCaptionSize = 14;
const engine::Color4B kCaptionColor(225, 154, 35, 255);
const engine::Color4B kSpecialCaptionColor(71, 190, 210, 255);
constexpr float kRewardPanelShiftX = -2.5f;
constexpr float kRewardPanelDrop = 5;
// This title position, like the enter button, gem, price and empty text positions, is measured
// from its parent's origin: the reward panel, the page or the enter button. The badge and time
// offsets are added to the page's middle instead.
const engine::Vec2 kRewardTitleAt(149.83f, 57.89f);
constexpr float kTilePitch = 25;
constexpr float kTileEvenShift = 12;
constexpr float kTileLift = 10;
constexpr float kTileTextSize = 7;
constexpr float kCurrencyScale = 0.8f;
constexpr float kRarityScale = 0.75f;
constexpr float kItemIconScale = 0.45f;
const engine::Vec2 kEnterAt(89.66f, 33.84f);
const engine::Vec2 kDungeonePageUiGemAt(16.65f, 8.84f);
constexpr float kGemScale = 0.65f;
const engine::Vec2 kPriceAt(48.63f, 7.91f);
constexpr float kButtonTextSize = 12;
const engine::Vec2 kDungeonePageUiBadgeOffset(-55, -22);
const engine::Vec2 kTimeOffset(-80, -48);
const engine::Vec2 kTimeTextOffset(3, -2);
const char* const kTimeLabelName = "time";
constexpr float kEmptyTextSize = 9.4f;
constexpr float kEmptyTextWidthShare = 0.7f;
const engine::Vec2 kEmptyTextAt(88.86f, 148.59f);
// Rarity icons exist for the first few rarities only; larger indices name no picture.
constexpr size_t kRarityIcons = 8;

// The start check and both countdown updates use this one clock, so they agree with each other.
int64_t now() {
    return UserSystem::getInstance()->getNowTime();
}

gdLabel* textLabel(const std::string& text, float size) {
    return gdLabel::create(text, size, LabelStyle::FirstPlain);
}

}  // namespace

DungeonePageUI* DungeonePageUI::create(const DungeoneData& dungeon,
                                       RegisterCallback registerCallback,
                                       LeaveCallback leaveCallback) {
    return engine::createRef(new DungeonePageUI(), [&](DungeonePageUI* p) {
        return p->initPage(dungeon, std::move(registerCallback), std::move(leaveCallback));
    });
}

DungeonePageUI* DungeonePageUI::createEmpty() {
    return engine::createRef(new DungeonePageUI(),
                             [](DungeonePageUI* p) { return p->initEmpty(); });
}

// Must run before anything is placed: it loads the sheets that the frame names are looked up in
// and sets the content size from which the other positions are worked out. Either kind of page
// fails without its background.
bool DungeonePageUI::addBackground() {
    if (!Layout::init()) {
        return false;
    }
    for (const char* sheet : kDungeonePageUiSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    _background = engine::Sprite::createWithSpriteFrameName(kDungeonePageUiBackgroundFrame);
    if (!_background) {
        return false;
    }
    const engine::Size size = _background->getContentSize();
    setContentSize(size);
    _background->setPosition(size.width / 2, size.height / 2);
    addChild(_background);
    return true;
}

// No button, callback or timer is set up here, so getEnterButton gives null and canRegister gives
// false on this page.
bool DungeonePageUI::initEmpty() {
    if (!addBackground()) {
        return false;
    }
    const engine::Size size = getContentSize();
    if (auto* name = gdLabel::createByKey("DN_EMPTY_NAME", kDungeonePageUiNameSize,
                                          LabelStyle::FirstPlain)) {
        name->setPosition(size.width / 2, size.height / 2 + kNameTop);
        addChild(name);
    }
    // The text is limited to 70% of the page's width: a page 200 wide gives it 140.
    if (auto* text = gdLabel::createByKey(
            "DN_EMPTY_TEXT", kEmptyTextSize, engine::Size(size.width * kEmptyTextWidthShare, 0),
            engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP, LabelStyle::FirstPlain)) {
        text->setPosition(kEmptyTextAt);
        addChild(text);
    }
    return true;
}

bool DungeonePageUI::initPage(const DungeoneData& dungeon, RegisterCallback registerCallback,
                              LeaveCallback leaveCallback) {
    // Stored before the page is built, because createPage and addRewards read the dungeon from the
    // field and not from a parameter.
    _dungeon = dungeon;
    _registerCallback = std::move(registerCallback);
    _leaveCallback = std::move(leaveCallback);
    if (!addBackground()) {
        return false;
    }
    // Whether the dungeon is current is sampled once for the button's caption; a later
    // registration shows there only after the page is built again.
    createPage(_dungeon.enterCost, _dungeon.id == DungeonSystem::getInstance()->getCurrentId());
    // The enter button is the one part besides the background that a page cannot do without; a
    // missing label, sketch or panel is just left out.
    if (!_enterButton) {
        return false;
    }
    // The first time text is already written by setDungeonStatus inside createPage, so the label
    // is not blank until the first tick.
    schedule([this](float) { updateTime(); }, 1, kTimerKey);
    return true;
}

// The enter button and its caption have to exist before the closing setDungeonStatus call, which
// may rewrite both.
void DungeonePageUI::createPage(int enterCost, bool isCurrent) {
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (auto* name = textLabel(_dungeon.name, kDungeonePageUiNameSize)) {
        name->setPosition(centre + engine::Vec2(0, kNameTop));
        addChild(name);
    }

    // The special type outranks the difficulty. For other dungeons 2 and 3 have their own sketch
    // and caption, and any other value, 1 included, keeps the easy pair set beforehand.
    const bool special = _dungeon.type == DungeonSystem::kSpecialType;
    std::string sketchFrame = "DUNGEONE_sketch_0.png";
    const char* captionKey = "EASY";
    if (special) {
        sketchFrame = kSpecialSketchFrame;
        captionKey = "SPECIAL_TEXT";
    } else if (_dungeon.difficulty == 2) {
        sketchFrame = "DUNGEONE_sketch_1.png";
        captionKey = "NORMAL";
    } else if (_dungeon.difficulty == 3) {
        sketchFrame = "DUNGEONE_sketch_2.png";
        captionKey = "HARD";
    }
    if (auto* sketch = engine::Sprite::createWithSpriteFrameName(sketchFrame)) {
        sketch->setName("sketch");
        sketch->setPosition(centre + engine::Vec2(0, kSketchLift));
        addChild(sketch);
    }
    if (auto* captionBack = engine::Sprite::createWithSpriteFrameName(kCaptionBackFrame)) {
        captionBack->setPosition(size.width / 2 + kCaptionAt.x, kCaptionAt.y);
        captionBack->setScale(kCaptionScale);
        if (auto* caption = textLabel(GameHelpers::getLocalString(captionKey), kCaptionSize)) {
            caption->setTextColor(special ? kSpecialCaptionColor : kCaptionColor);
            const engine::Size backSize = captionBack->getContentSize();
            caption->setPosition(backSize.width / 2, backSize.height / 2);
            captionBack->addChild(caption);
        }
        addChild(captionBack);
    }

    if (auto* panel = engine::Sprite::createWithSpriteFrameName(kRewardPanelFrame)) {
        const engine::Size panelSize = panel->getContentSize();
        // The height follows from the panel's picture: a panel 60 high is placed at y 55.
        panel->setPosition(size.width / 2 + kRewardPanelShiftX,
                           panelSize.height - kRewardPanelDrop);
        if (auto* title =
                textLabel(GameHelpers::getLocalString(special ? "DN_SP_REWARDS" : "DN_REWARDS"),
                          kDungeonePageUiNameSize)) {
            // Anchored at its right edge, so a longer translation grows to the left and the end of
            // the title stays in place.
            title->setAnchorPoint(engine::Vec2(1, 0.5f));
            title->setPosition(kRewardTitleAt);
            panel->addChild(title);
        }
        addRewards(panel);
        addChild(panel);
    }

    _enterButton =
        engine::ui::Button::create(kEnterFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_enterButton) {
        return;
    }
    _enterButton->setPosition(kEnterAt);
    _enterButton->addTouchEventListener(
        [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // The callback is tested at the moment of the tap, because updateTime empties it once
            // the dungeon's time has passed. Nothing after the call may touch the page's members.
            if (type == engine::ui::Widget::TouchEventType::ENDED && _registerCallback) {
                // A copy: the screen may rebuild the book, and this page with it.
                RegisterCallback callback = _registerCallback;
                callback(_dungeon.id, _dungeon.enterCost);
            }
        });
    addChild(_enterButton);
    _caption = textLabel("", kButtonTextSize);
    if (_caption) {
        _caption->setPosition(kEnterAt);
        _caption->setVisible(false);
        // The caption is a child of the page, drawn above the button, and not a child of the
        // button. That way it survives when setDungeonStatus removes the button's children to
        // clear the gem and the price.
        addChild(_caption, 1);
    }
    // A current dungeon shows its own caption whatever its cost, so a free dungeon that is current
    // reads DN_IN_BTN_TEXT and not FREE_PRICE. Only a priced dungeon that is not current gets the
    // gem and the number.
    if (enterCost <= 0 || isCurrent) {
        if (_caption) {
            _caption->setString(
                GameHelpers::getLocalString(isCurrent ? "DN_IN_BTN_TEXT" : "FREE_PRICE"));
            _caption->setVisible(true);
        }
    } else {
        if (auto* gem = engine::Sprite::createWithSpriteFrameName(kDungeonePageUiGemFrame)) {
            gem->setPosition(kDungeonePageUiGemAt);
            gem->setScale(kGemScale);
            _enterButton->addChild(gem);
        }
        if (auto* price = textLabel(std::to_string(enterCost), kButtonTextSize)) {
            price->setPosition(kPriceAt);
            _enterButton->addChild(price);
        }
    }
    // Checked once, at building; the page's timer does not look at the start date.
    if (now() < _dungeon.startDate) {
        _enterButton->setEnabled(false);
    }
    // Comes last so that a completed record overrides the price, caption and enabled state chosen
    // above.
    setDungeonStatus();
}

// rewardTileCount only picks the source: zero or less shows the items listed for the player's
// level, anything above shows the chest. How many tiles appear depends on the entries found, not
// on that number.
void DungeonePageUI::addRewards(engine::Node* panel) {
    struct Tile {
        std::string icon;
        float scale;
        std::string text;
    };
    std::vector<Tile> tiles;
    if (_dungeon.rewardTileCount <= 0) {
        for (const auto& entry : _dungeon.getRewardsByLevel(UserSystem::getInstance()->level)) {
            // An entry holds the item id and then the amount: {12, 3} gives item 12 with the text
            // "x3", and {12} alone gives no text. An unknown item still gets its tile, without a
            // picture.
            Tile tile{"", kItemIconScale, entry.size() > 1 ? "x" + std::to_string(entry[1]) : ""};
            const ShopItemBase* item =
                entry.empty() ? nullptr : ShopSystem::getInstance()->getItemById(entry[0]);
            if (item) {
                tile.icon = kItemIconFolder + item->getIcon();
            }
            tiles.push_back(tile);
        }
    } else {
        const Chest& chest = _dungeon.chestReward;
        // Converting a float outside the target's range is undefined, so the value is clamped
        // first. The target is long long because INT32_MAX as a float rounds up to 2147483648,
        // which an int cannot hold. Fractions are cut: 12.9 prints as 12.
        const auto whole = [](float value) {
            return std::to_string(static_cast<long long>(
                std::clamp(value, static_cast<float>(INT32_MIN), static_cast<float>(INT32_MAX))));
        };
        // The pair's second number is printed first, so (50, 10) reads "10-50". The same second
        // number decides below whether the tile appears at all.
        const auto range = [&](const std::pair<float, float>& r) {
            return whole(r.second) + "-" + whole(r.first);
        };
        if (chest.gemRange.second > 0) {
            tiles.push_back({kDungeonePageUiGemFrame, kCurrencyScale, range(chest.gemRange)});
        }
        // The pictures are numbered by powers of two: index 0 names ARSENAL_Rarity1.png and index
        // 3 names ARSENAL_Rarity8.png. The bound keeps the shift small and the names within the
        // existing pictures; rarities with a zero count take no tile.
        for (size_t i = 0; i < chest.rarityFixed.size() && i < kRarityIcons; ++i) {
            if (chest.rarityFixed[i] > 0) {
                tiles.push_back({"ARSENAL_Rarity" + std::to_string(1 << i) + ".png", kRarityScale,
                                 "x" + std::to_string(chest.rarityFixed[i])});
            }
        }
        if (chest.goldRange.second > 0) {
            tiles.push_back({kDungeonePageUiGoldFrame, kCurrencyScale, range(chest.goldRange)});
        }
    }
    const int n = static_cast<int>(tiles.size());
    const engine::Size panelSize = panel->getContentSize();
    // Centres the row, with n / 2 as a whole division. Three tiles start at -25 and stand at -25,
    // 0 and 25; four start at -50 + 12 = -38 and stand at -38, -13, 12 and 37.
    const float first = -static_cast<float>(n / 2) * kTilePitch + (n % 2 == 0 ? kTileEvenShift : 0);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* tile =
            addTile(panel, tiles[static_cast<size_t>(i)].icon, tiles[static_cast<size_t>(i)].scale,
                    tiles[static_cast<size_t>(i)].text);
        // A tile that could not be made leaves its place empty; the others do not close up.
        if (tile) {
            tile->setPosition(panelSize.width / 2 + first + kTilePitch * static_cast<float>(i),
                              panelSize.height / 2 + kTileLift);
        }
    }
}

// The tile is returned unplaced, since only the caller knows the length of the row. The panel
// holds it as a child, while _tiles keeps a plain pointer in row order. An empty icon or text, or
// a picture that is not found, leaves that part out.
engine::Sprite* DungeonePageUI::addTile(engine::Node* panel, const std::string& icon,
                                        float iconScale, const std::string& text) {
    auto* tile = engine::Sprite::createWithSpriteFrameName(kTileFrame);
    if (!tile) {
        return nullptr;
    }
    const engine::Size size = tile->getContentSize();
    if (!icon.empty()) {
        if (auto* picture = engine::Sprite::createWithSpriteFrameName(icon)) {
            picture->setScale(iconScale);
            picture->setPosition(size.width / 2, size.height / 2);
            tile->addChild(picture);
        }
    }
    if (!text.empty()) {
        if (auto* label = textLabel(text, kTileTextSize)) {
            label->setAnchorPoint(engine::Vec2(0.5f, 0));
            label->setPosition(size.width / 2, 0);
            tile->addChild(label);
        }
    }
    panel->addChild(tile);
    _tiles.push_back(tile);
    return tile;
}

// May be called again on the same page: the badge and the time container are each made only while
// their pointer is null, and the label is rewritten.
void DungeonePageUI::setDungeonStatus() {
    const DungeonSystem* dungeons = DungeonSystem::getInstance();
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (dungeons->hasUserDungeonById(_dungeon.id)) {
        const PlayerDungeonStatus status = dungeons->getUserDungeoneStatus(_dungeon.id);
        const char* badgeFrame = nullptr;
        // Completion is tested before the current id, so a finished dungeon gets the done badge
        // even while it is still current.
        if (status == PlayerDungeonStatus::Completed) {
            badgeFrame = kDoneBadgeFrame;
            // Removes the gem and the price, which have no meaning on a finished dungeon.
            _enterButton->removeAllChildren();
            _enterButton->setEnabled(false);
            if (_caption) {
                _caption->setString(GameHelpers::getLocalString("DN_FINISH_BTN_TEXT"));
                _caption->setVisible(true);
            }
        } else if (_dungeon.id == dungeons->getCurrentId()) {
            badgeFrame = kProgressBadgeFrame;
        }
        if (badgeFrame && !_badge) {
            _badge = engine::Sprite::createWithSpriteFrameName(badgeFrame);
            if (_badge) {
                _badge->setPosition(centre + kDungeonePageUiBadgeOffset);
                addChild(_badge, 1);
            }
        }
    }
    if (!_timeContainer) {
        _timeContainer = engine::Sprite::createWithSpriteFrameName(kTimeContainerFrame);
        _timeLabel = textLabel("", kButtonTextSize);
        // Container and label exist together or not at all, so a non-null container guarantees the
        // label used further down.
        if (!_timeContainer || !_timeLabel) {
            _timeContainer = nullptr;
            _timeLabel = nullptr;
            return;
        }
        _timeContainer->setPosition(centre + kTimeOffset);
        const engine::Size containerSize = _timeContainer->getContentSize();
        _timeLabel->setName(kTimeLabelName);
        _timeLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
        _timeLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        _timeLabel->setPosition(engine::Vec2(containerSize.width / 2, containerSize.height / 2) +
                                kTimeTextOffset);
        _timeContainer->addChild(_timeLabel);
        addChild(_timeContainer);
    }
    const int64_t left = OutsideNumber::subtract(_dungeon.endTime, now());
    // Zero seconds left still counts as running. A time already past is not handled here but on
    // the next tick of updateTime.
    if (left >= 0) {
        _timeLabel->setString(timeText(left));
    }
}

// Exactly 86400 seconds still takes the short form, 86401 the long one. The long form takes an
// int, so the value is capped before the cast: 3000000000 becomes 2147483647.
std::string DungeonePageUI::timeText(int64_t secondsLeft) {
    return secondsLeft <= kShortTimeLimit
               ? GameHelpers::GetTimeFormattedShort(secondsLeft)
               : GameHelpers::GetTimeFormatted(
                     static_cast<int>(std::min<int64_t>(secondsLeft, INT32_MAX)), false);
}

void DungeonePageUI::updateTime() {
    const int64_t left = OutsideNumber::subtract(_dungeon.endTime, now());
    if (left >= 0) {
        if (_timeLabel) {
            _timeLabel->setString(timeText(left));
        }
        return;
    }
    // The label is a child of the container and goes with it, so both pointers are cleared
    // together.
    if (_timeContainer) {
        _timeContainer->removeFromParent();
        _timeContainer = nullptr;
        _timeLabel = nullptr;
    }
    // The button stays in view, but a tap now finds no callback and does nothing.
    _registerCallback = {};
    const DungeonSystem* dungeons = DungeonSystem::getInstance();
    // Holds again on each tick while the page stays and the dungeon is current, so the receiver of
    // the callback has to cope with a call every second.
    if (_dungeon.id == dungeons->getCurrentId() && dungeons->hasUserDungeonById(_dungeon.id) &&
        _leaveCallback) {
        // Called through a copy and as the last step, because leaving may remove this page and its
        // stored callback.
        LeaveCallback callback = _leaveCallback;
        callback(_dungeon.id, /*ask=*/false);
    }
}

}  // namespace Galdora
