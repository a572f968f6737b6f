/*
 * Runs the settings screen: pages for account, audio and support behind one fixed frame with
 * arrows. init restores the volumes, builds the pages and then the frame, and leaves it to
 * showPage which page is seen. buttonTouchCallback compares the sender with the stored buttons and
 * opens a dialog or a link, signs in or out, or sends a request. Replies arrive in
 * sendRequestSuccedded, while dialogs report through events to customEventsCallback, which may
 * open the next one; its listeners live from onEnter to onExit. The edition decides what the
 * account buttons mean.
 */
#include "game/account/settings_scene.h"

#include <rapidjson/document.h>

#include "engine/events/event_dispatcher.h"
#include "engine/host/url_opener.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/key_value_store.h"
#include "game/account/gift_code_popups.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_popups.h"
#include "game/account/migration_system.h"
#include "game/account/set_nickname_popup.h"
#include "game/account/setting_sub_popup.h"
#include "game/account/social_code_popups.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/center_connection_event.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/shop/purchase_button.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;
using engine::ui::Widget;

// Loaded by init before any page is built, since the frame names below are looked up in these
// sheets.
const char* const kSettingsSheets[] = {"SettingsScene", "CommonAssets", "SharedPopup",
                                       "MainMenu",      "ProfileScene", "TitleScene"};
const char* const kPageFrame = "9SliceMainCadr.png";
const char* const kGreenFrame = "SETTING_greenButton.png";
const char* const kRedFrame = "SETTING_redButton.png";
const char* const kSettingsOrangeFrame = "SETTING_orange-Button.png";
const char* const kSocialFrame = "SETTING_fbButton.png";
const char* const kSettingsArrowFrame = "SETTING_nextButton.png";
// Entry i is the icon of page i. buildFrame pairs it with kPageIconNames[i], and showPage relies
// on that order.
const char* const kSettingsIconFrames[3] = {"SETTING_settingIcon.png", "SETTING_audioIcon.png",
                                            "SETTING_emailIcon.png"};
const char* const kSettingsLightFrame = "SETTING_light.png";
const char* const kGearFrame = "SETTING_gearIcon.png";
const char* const kSettingsHeaderFrame = "SETTING_header.png";
const char* const kSettingsCloseFrame = "CloseBigIcon.png";
const char* const kSliderBackFrame = "SETTING_sliderBack.png";
const char* const kSettingsSliderBarFrame = "SETTING_sliderBarBack.png";
const char* const kSettingsSliderBallFrame = "SETTING_sliderBall2.png";
const char* const kSliderProgressFrame = "SETTING_sliderBar.png";
// Runs parallel to kLinkConfigs: button i shows picture i and carries config id i, so an entry
// moved in one array must move in the other.
const char* const kLinkFrames[4] = {"SETTING_FaceBook.png", "SETTING_Twitter.png",
                                    "SETTING_Instgram.png", "SETTING_Telegram.png"};
const int kLinkConfigs[4] = {SettingsScene::kFacebookConfig, SettingsScene::kTwitterConfig,
                             SettingsScene::kInstagramConfig, SettingsScene::kTelegramConfig};

// The placeholders must match the arguments in versionText in number, order and type: text,
// number, text, text.
const char* const kVersionFormat =
    "Client Version: %s  Min Server Version: %d  Server: %s  Flavor: %s";
const char* const kMailVersionFormat = "Client Version: %s - WS Version: %d";

constexpr float kPageShare = 0.9f;
constexpr float kPageDrop = 20;
constexpr float kSettingsRowTextSize = 10;
constexpr float kSettingsButtonLabelSize = 8;
constexpr float kCaptionAbove = 18;
constexpr float kChangeNameScale = 0.8f;
constexpr float kChangeNameGap = 40;
// These points are offsets from the middle of a page. On a page of 400 by 260, kIdCaption lands at
// (200 - 70, 130 + 60), that is (130, 190).
const Vec2 kIdCaption(-70, 60);
const Vec2 kIdValue(25, 60);
const Vec2 kNameCaption(-70, 30);
const Vec2 kNameValue(25, 30);
const Vec2 kAccountAt(-90, -25);
const Vec2 kUnbindAt(0, -25);
const Vec2 kLanguageAt(90, -25);
const Vec2 kInvitationAt(-90, -70);
const Vec2 kGiftAt(0, -70);
const Vec2 kSocialAt(90, -70);
constexpr float kAudioTitleSize = 13;
constexpr float kAudioTitleBelowTop = 45;
constexpr float kMusicRowY = 10;
constexpr float kSoundRowY = -50;
constexpr float kSliderLabelAbove = 22;
const Vec2 kForumAt(-90, 40);
const Vec2 kCreditsAt(0, 40);
const Vec2 kSupportAt(90, 40);
constexpr float kLinkRowY = -40;
constexpr float kLinkStep = 60;
// Offset of the next arrow from the middle of the root; buildFrame negates x for the previous
// arrow.
const Vec2 kArrowOffset(200, -20);
const Vec2 kLightOffset(0, 113);
const Vec2 kGearOffset(80, -35);
constexpr float kHeaderBelowLight = 40;
constexpr float kPageTitleSize = 14;
constexpr float kSettingsCloseInsetX = 12;
constexpr float kCloseDrop = 30.5f;
constexpr float kSettingsCloseScale = 0.88f;
constexpr float kVersionY = 10;
constexpr float kVersionSize = 9;
constexpr int kSettingsListenerPriority = 1;
constexpr float kDimmed = 128;

// Buttons report several phases of a touch; acting on this one alone gives one action for a tap.
bool settingsEnded(Widget::TouchEventType type) {
    return type == Widget::TouchEventType::ENDED;
}

// Flavor 1 is the one special edition, and any other number counts as global. The answer chooses
// between platform sign-in and an account by e-mail, and with it the labels, the dialogs and the
// support address.
bool globalEdition() {
    return GameOptions::getInstance()->getFlavor() != 1;
}

// Changes only the look: 128 of 255 is about half opaque. A button that must not react needs
// setEnabled(false) as well.
void setDimmed(Button* button, bool dimmed) {
    button->setOpacity(static_cast<uint8_t>(dimmed ? kDimmed : 255));
}

}  // namespace

SettingsScene* SettingsScene::create() {
    return engine::createRef(new SettingsScene(), [](SettingsScene* s) { return s->init(); });
}

engine::Scene* SettingsScene::createScene() {
    return LayerExtension::createSceneWith(create());
}

// --- Building --------------------------------------------------------------------------------

bool SettingsScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    // An absent key falls back to the current volume, so a first visit keeps it. This has to come
    // before buildAudioPage, which sets the sliders from SoundManager.
    auto* store = engine::KeyValueStore::getInstance();
    SoundManager::setSoundVolume(
        store->getIntegerForKey(kSoundKey, SoundManager::_soundVolumePercent));
    SoundManager::setMusicVolume(
        store->getIntegerForKey(kMusicKey, SoundManager::_musicVolumePercent));
    for (const char* sheet : kSettingsSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _root = engine::Node::create();
    if (!_root) {
        return false;
    }
    // The root starts at the visible origin and is as large as the visible area, so its children
    // are placed in coordinates that run from 0 to that size.
    _root->setContentSize(visible);
    _root->setPosition(director->getVisibleOrigin());
    addChild(_root);
    setContentNode(_root);
    const Vec2 centre(visible.width / 2, visible.height / 2);
    // The pages lie on top of each other at the same point, and turning a page only changes which
    // one is visible. The index in _pages is the page number that showPage takes.
    for (int i = 0; i <= kLastPage; ++i) {
        auto* page = engine::Scale9Sprite::createWithSpriteFrameName(kPageFrame);
        if (!page) {
            return false;
        }
        const engine::Size image = page->getOriginalSize();
        // Sets the content size and not a scale, so the buttons and texts added to the page keep
        // their own size.
        page->setContentSize(engine::Size(image.width * kPageShare, image.height * kPageShare));
        page->setPosition(centre - Vec2(0, kPageDrop));
        page->setVisible(i == 0);
        _root->addChild(page);
        _pages.push_back(page);
    }
    // The chain stops at the first builder that fails. The builders get their pages by fixed
    // index, so the loop above must have made at least three.
    if (!buildAccountPage(_pages[0]) || !buildAudioPage(_pages[1]) ||
        !buildSupportPage(_pages[2]) || !buildFrame()) {
        return false;
    }
    // Needs the finished frame, because showPage reaches into both arrows for their icons. Until
    // this call all the icons of an arrow are visible at once.
    showNextPage();

    const engine::Size pageSize = _pages[0]->getContentSize();
    _closeButton = Button::create(kSettingsCloseFrame, "", "", TextureResType::PLIST);
    if (!_closeButton) {
        return false;
    }
    _closeButton->setScale(kSettingsCloseScale);
    // The button belongs to the root and not to a page, so it stays when the page turns. Its place
    // still follows the page size: for a page of 400 by 260 the offset from the middle is (200 -
    // 12, 130 - 30.5), that is (188, 99.5).
    _closeButton->setPosition(
        centre + Vec2(pageSize.width / 2 - kSettingsCloseInsetX, pageSize.height / 2 - kCloseDrop));
    _closeButton->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        buttonTouchCallback(sender, type);
    });
    _root->addChild(_closeButton);

    // Hangs on the scene itself, outside _root, which is why the visible origin has to be added to
    // its position.
    _versionLabel = gdLabel::create(versionText(), kVersionSize, LabelStyle::SecondPlain);
    if (!_versionLabel) {
        return false;
    }
    _versionLabel->setColor(engine::Color3B::WHITE);
    _versionLabel->setPosition(director->getVisibleOrigin() + Vec2(visible.width / 2, kVersionY));
    addChild(_versionLabel);
    return true;
}

// Button and text are required, while a caption that cannot be made is just left out. label is
// written only on success, so after a null result the caller's pointer still has its old value.
Button* SettingsScene::addPageButton(engine::Node* page, const char* frame, const Vec2& offset,
                                     const std::string& labelKey, const std::string& captionKey,
                                     gdLabel** label) {
    auto* button = Button::create(frame, "", "", TextureResType::PLIST);
    // An empty key is a label the screen fills later.
    auto* text =
        labelKey.empty()
            ? gdLabel::create("", kSettingsButtonLabelSize, LabelStyle::FirstOutline)
            : gdLabel::createByKey(labelKey, kSettingsButtonLabelSize, LabelStyle::FirstOutline);
    if (!button || !text) {
        return nullptr;
    }
    const engine::Size pageSize = page->getContentSize();
    const engine::Size size = button->getContentSize();
    // The offset counts from the page's middle: kAccountAt, (-90, -25), on a page of 400 by 260
    // gives (110, 105).
    button->setPosition(Vec2(pageSize.width / 2, pageSize.height / 2) + offset);
    text->setPosition(size.width / 2, size.height / 2);
    button->addChild(text);
    if (!captionKey.empty()) {
        if (auto* caption = gdLabel::createByKey(captionKey, kSettingsButtonLabelSize,
                                                 LabelStyle::FirstOutline)) {
            // Placed in the button's own coordinates, so the caption follows the button wherever
            // that is put.
            caption->setPosition(size.width / 2, size.height / 2 + kCaptionAbove);
            button->addChild(caption);
        }
    }
    button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        buttonTouchCallback(sender, type);
    });
    page->addChild(button);
    // Callers pass this only for the texts that are rewritten later, the account status and the
    // language.
    if (label) {
        *label = text;
    }
    return button;
}

bool SettingsScene::buildAccountPage(engine::Scale9Sprite* page) {
    const engine::Size pageSize = page->getContentSize();
    const Vec2 centre(pageSize.width / 2, pageSize.height / 2);
    const UserSystem* session = UserSystem::getInstance();
    // Each row is a text, its offset and, for the two values, the member that keeps the label. The
    // name needs its member because refreshPopup rewrites it; the two captions pass null and are
    // reached only through the page.
    const struct {
        std::string text;
        Vec2 at;
        gdLabel** kept;
    } rows[] = {
        {GameHelpers::getLocalString("SETTING_USER_IDENTITY"), kIdCaption, nullptr},
        {session->playerIdText, kIdValue, &_idLabel},
        {GameHelpers::getLocalString("SETTING_USER_NAME"), kNameCaption, nullptr},
        {session->name, kNameValue, &_nameLabel},
    };
    for (const auto& row : rows) {
        auto* label = gdLabel::create(row.text, kSettingsRowTextSize, LabelStyle::FirstOutline);
        if (!label) {
            return false;
        }
        label->setShadow(true);
        label->setPosition(centre + row.at);
        page->addChild(label);
        if (row.kept) {
            *row.kept = label;
        }
    }

    GameConfigs* configs = GameConfigs::getInstance();
    _changeNameButton = PurchaseButton::create(
        Currency::Gem, configs->getConfigQuietly(kChangeNamePriceConfig).asInt(),
        GameHelpers::getLocalString("CHANGE"), -1, true);
    if (_changeNameButton) {
        if (configs->getConfig(kChangeNameSwitch).asBool()) {
            _changeNameButton->setScale(kChangeNameScale);
            // kNameValue moved right by 2 * 40: 25 + 80 = 105 from the page's middle, in the same
            // row as the name.
            _changeNameButton->setPosition(centre + kNameValue + Vec2(kChangeNameGap * 2, 0));
            _changeNameButton->addTouchEventListener(
                [this](engine::Ref* sender, Widget::TouchEventType type) {
                    buttonTouchCallback(sender, type);
                });
            page->addChild(_changeNameButton);
        }
        _changeNameButton->setVisible(false);
    }

    // The same two buttons serve both editions: signing in and linking a device in the global one,
    // entering an e-mail and deleting the account in the other. buttonTouchCallback branches on
    // the same test, so labels and actions must be changed together.
    const bool global = globalEdition();
    _accountButton =
        addPageButton(page, kGreenFrame, kAccountAt, global ? "SETTING_BUTTON_NOT_ACTIVATED" : "",
                      global ? "SETTING_BUTTON_LABEL_ACCOUNT" : "EMAIL", &_accountStatus);
    _unbindButton = addPageButton(
        page, kGreenFrame, kUnbindAt, global ? "SETTING_BUTTON_LINK_DEVICE" : "REMOVE",
        global ? "SETTING_BUTTON_LABEL_LINK" : "SETTING_BUTTON_DELETE_ACCOUNT");
    _languageButton = addPageButton(page, kGreenFrame, kLanguageAt, "",
                                    "SETTING_BUTTON_LABEL_LANGUAGE", &_languageLabel);
    _invitationButton =
        addPageButton(page, kGreenFrame, kInvitationAt, "INVITE_CODE", "INVITE_FRIENDS");
    _giftCodeButton = addPageButton(page, kSettingsOrangeFrame, kGiftAt, "SETTING_BUTTON_GIFT_CODE",
                                    "SETTING_BUTTON_LABEL_GIFT_CODE");
    _socialButton = addPageButton(page, kSocialFrame, kSocialAt, "SETTING_USER_FACEBOOK",
                                  "SETTING_BUTTON_LABEL_SOCIAL_NET");
    if (!_accountButton || !_unbindButton || !_languageButton || !_invitationButton ||
        !_giftCodeButton || !_socialButton) {
        return false;
    }
    _accountButton->loadTextureDisabled(kRedFrame, TextureResType::PLIST);
    // Replaces the text that the account button was made with, in either edition. It uses
    // _accountButton and _accountStatus unchecked and so must follow the null test above.
    changeAcountButtonState();
    setLanguageLabel();
    if (!global) {
        // Only drawn by the switch: read quietly, the button is disabled below in any case.
        setDimmed(_invitationButton, !configs->getConfigQuietly(kInvitationSwitch).asBool());
        setDimmed(_socialButton, true);
    }
    _invitationButton->setEnabled(false);
    _socialButton->setEnabled(false);
    return true;
}

// y is the offset from the page's middle. The parts go onto the page only after all pictures and
// the label have been found, so a null result leaves the page as it was.
engine::ui::Slider* SettingsScene::addSlider(engine::Node* page, float y, int percent,
                                             const char* labelKey) {
    auto* back = engine::Sprite::createWithSpriteFrameName(kSliderBackFrame);
    auto* slider = engine::ui::Slider::create();
    auto* label = gdLabel::createByKey(labelKey, kSettingsRowTextSize, LabelStyle::FirstOutline);
    if (!back || !slider || !label ||
        !slider->loadBarTexture(kSettingsSliderBarFrame, TextureResType::PLIST) ||
        !slider->loadSlidBallTextures(kSettingsSliderBallFrame, "", "", TextureResType::PLIST) ||
        !slider->loadProgressBarTexture(kSliderProgressFrame, TextureResType::PLIST)) {
        return nullptr;
    }
    const engine::Size pageSize = page->getContentSize();
    const Vec2 at(pageSize.width / 2, pageSize.height / 2 + y);
    back->setPosition(at);
    page->addChild(back);
    // Set before the listener is added, so that the starting value does not come back through
    // sliderCallback as if the player had moved it.
    slider->setPercent(percent);
    slider->setPosition(at);
    slider->addEventListener([this](engine::Ref* sender, engine::ui::Slider::EventType type) {
        sliderCallback(sender, type);
    });
    page->addChild(slider);
    label->setPosition(at + Vec2(0, kSliderLabelAbove));
    page->addChild(label);
    return slider;
}

bool SettingsScene::buildAudioPage(engine::Scale9Sprite* page) {
    const engine::Size pageSize = page->getContentSize();
    auto* title = gdLabel::createByKey("SETTING_AUDIO_LABEL_AUDIO", kAudioTitleSize,
                                       LabelStyle::FirstOutline);
    if (!title) {
        return false;
    }
    title->setPosition(pageSize.width / 2, pageSize.height - kAudioTitleBelowTop);
    page->addChild(title);
    // sliderCallback tells the two sliders apart by these members, so both have to be kept.
    _musicSlider =
        addSlider(page, kMusicRowY, SoundManager::_musicVolumePercent, "SETTING_AUDIO_LABEL_MUSIC");
    _soundSlider =
        addSlider(page, kSoundRowY, SoundManager::_soundVolumePercent, "SETTING_AUDIO_LABEL_SOUND");
    return _musicSlider && _soundSlider;
}

bool SettingsScene::buildSupportPage(engine::Scale9Sprite* page) {
    // The empty caption key makes addPageButton leave the caption out, so these three buttons have
    // only the text inside.
    _forumButton = addPageButton(page, kGreenFrame, kForumAt, "SETTING_SUPPORT_LABEL_FORUM", "");
    _creditsButton = addPageButton(page, kGreenFrame, kCreditsAt, "SETTING_BUTTON_CREDIT", "");
    _supportButton =
        addPageButton(page, kGreenFrame, kSupportAt, "SETTING_SUPPORT_LABEL_Support", "");
    if (!_forumButton || !_creditsButton || !_supportButton) {
        return false;
    }
    // In the global edition the credits button keeps its place in the row but takes no touches.
    if (globalEdition()) {
        _creditsButton->setEnabled(false);
        setDimmed(_creditsButton, true);
    }
    const engine::Size pageSize = page->getContentSize();
    for (int i = 0; i < 4; ++i) {
        auto* link = Button::create(kLinkFrames[i], "", "", TextureResType::PLIST);
        if (!link) {
            return false;
        }
        // The tag carries the config id whose value is the link. socialButtonTouchCallback reads
        // it back, so one handler serves all four buttons and the tag must not be used for
        // anything else.
        link->setTag(kLinkConfigs[i]);
        // Centres the row: i - 1.5 gives -1.5, -0.5, 0.5 and 1.5, so the buttons stand at -90,
        // -30, 30 and 90 from the page's middle. The 1.5 is half of 4 - 1 and has to change with
        // the number of links.
        link->setPosition(pageSize.width / 2 + kLinkStep * (static_cast<float>(i) - 1.5f),
                          pageSize.height / 2 + kLinkRowY);
        link->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            socialButtonTouchCallback(sender, type);
        });
        page->addChild(link);
        _linkButtons.push_back(link);
    }
    return true;
}

bool SettingsScene::buildFrame() {
    // Measured on the root and not on a page, because the frame stays where it is while the pages
    // change.
    const Vec2 centre(_root->getContentSize().width / 2, _root->getContentSize().height / 2);
    _nextButton = Button::create(kSettingsArrowFrame, "", "", TextureResType::PLIST);
    _previousButton = Button::create(kSettingsArrowFrame, "", "", TextureResType::PLIST);
    auto* light = engine::Sprite::createWithSpriteFrameName(kSettingsLightFrame);
    auto* leftGear = engine::Sprite::createWithSpriteFrameName(kGearFrame);
    auto* rightGear = engine::Sprite::createWithSpriteFrameName(kGearFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kSettingsHeaderFrame);
    auto* title =
        gdLabel::createByKey("SETTING_PAGE_TITLE_TEXT", kPageTitleSize, LabelStyle::FirstOutline);
    if (!_nextButton || !_previousButton || !light || !leftGear || !rightGear || !header ||
        !title) {
        return false;
    }
    // A node has one parent, so each arrow needs its own set of three icons. They share one spot,
    // and showPage leaves a single one visible.
    for (Button* arrow : {_nextButton, _previousButton}) {
        const engine::Size size = arrow->getContentSize();
        for (int i = 0; i < 3; ++i) {
            auto* icon = engine::Sprite::createWithSpriteFrameName(kSettingsIconFrames[i]);
            if (!icon) {
                return false;
            }
            // showPage finds the icons by these names and uses the result without a null test, so
            // none may be absent or unnamed. That is why one icon that cannot be made ends the
            // whole build.
            icon->setName(kPageIconNames[i]);
            icon->setPosition(size.width / 2, size.height / 2);
            arrow->addChild(icon);
        }
        arrow->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            buttonTouchCallback(sender, type);
        });
        _root->addChild(arrow);
    }
    _nextButton->setPosition(centre + kArrowOffset);
    // The offset (200, -20) becomes (-200, -20), and the negative scale below turns the same arrow
    // picture round.
    _previousButton->setPosition(centre + Vec2(-kArrowOffset.x, kArrowOffset.y));
    _previousButton->setScaleX(-1);

    light->setPosition(centre + kLightOffset);
    _root->addChild(light);
    // Gears and header are placed from the light, so a change to kLightOffset moves them all. The
    // light is 113 above the middle; the gears end at x -80 and 80 with y 113 - 35 = 78, and the
    // header at y 113 - 40 = 73.
    leftGear->setPosition(light->getPosition() + Vec2(-kGearOffset.x, kGearOffset.y));
    rightGear->setPosition(light->getPosition() + kGearOffset);
    rightGear->setFlippedX(true);
    _root->addChild(leftGear);
    _root->addChild(rightGear);
    header->setPosition(light->getPosition() - Vec2(0, kHeaderBelowLight));
    _root->addChild(header);
    title->setShadow(true);
    title->setPosition(header->getContentSize().width / 2, header->getContentSize().height / 2);
    header->addChild(title);
    return true;
}

// --- Pages -----------------------------------------------------------------------------------

void SettingsScene::showNextPage() {
    // Wraps round at the end: with pages 0 to 2 repeated taps lead from 0 to 1, 2 and back to 0.
    showPage(_currentPage < kLastPage ? _currentPage + 1 : 0);
}

void SettingsScene::showPreviousPage() {
    // The test is <= 0 and not == 0, so a number below the first page leads to the last one too.
    showPage(_currentPage <= 0 ? kLastPage : _currentPage - 1);
}

// page must lie between 0 and kLastPage: it is stored unchecked, and a number outside that range
// would leave no page visible. Only visibility changes here, so a page keeps its slider positions
// and texts while it is hidden.
void SettingsScene::showPage(int page) {
    _currentPage = page;
    for (int i = 0; i <= kLastPage; ++i) {
        _pages[static_cast<size_t>(i)]->setVisible(i == page);
    }
    // Each arrow shows the icon of the page it leads to.
    const int next = page < kLastPage ? page + 1 : 0;
    // With pages 0 to 2, page 0 shows icon 1 on the next arrow and icon 2 on the previous one. The
    // wrapping must match showNextPage and showPreviousPage, or an arrow would announce a page it
    // does not open.
    const int previous = page <= 0 ? kLastPage : page - 1;
    for (int i = 0; i < 3; ++i) {
        _nextButton->getChildByName(kPageIconNames[i])->setVisible(i == next);
        _previousButton->getChildByName(kPageIconNames[i])->setVisible(i == previous);
    }
}

// --- Account state ---------------------------------------------------------------------------

void SettingsScene::changeAcountButtonState(bool) {
    // The unnamed bool argument plays no part. The state is read afresh from PlatformHelper or
    // MigrationSystem, so callers need not know what has changed.
    bool good = false;
    const char* status = nullptr;
    if (globalEdition()) {
        good = PlatformHelper::isConnectedToCenter();
        status = good ? "IS_CONNECTED" : "NOT_CONNECTED";
    } else {
        const int confirmation = MigrationSystem::getInstance()->confirmationStatus;
        // 1 and 3 count as confirmed; any other value, 0 included, gives the red picture and
        // "UNCONFIRMED".
        good = confirmation == 1 || confirmation == 3;
        status = good ? "CONFIRMED" : "UNCONFIRMED";
    }
    // Only the normal picture is swapped; the one for the disabled state was loaded once in
    // buildAccountPage.
    _accountButton->loadTextureNormal(good ? kGreenFrame : kRedFrame, TextureResType::PLIST);
    _accountStatus->setString(GameHelpers::getLocalString(status));
}

void SettingsScene::setLanguageLabel() {
    // The language code becomes part of the key: "fa" gives "LANGUAGE_fa". The joined string lives
    // until the end of the whole statement, so its c_str stays valid during the lookup.
    _languageLabel->setString(GameHelpers::getLocalString(
        ("LANGUAGE_" + GameOptions::getInstance()->getCurrentLanguageCode()).c_str()));
}

// --- Texts -----------------------------------------------------------------------------------

std::string SettingsScene::versionText() {
    const GameOptions* options = GameOptions::getInstance();
    return GameHelpers::formatLocalized(kVersionFormat, options->getClientVersion(),
                                        options->getMinServerVersion(), options->getServerName(),
                                        options->getFlavorName());
}

std::string SettingsScene::supportMailBody() {
    const GameOptions* options = GameOptions::getInstance();
    // The line breaks at the start leave room above the data for the player's own words.
    return "\n\n\n\n\nPlayerId: " + UserSystem::getInstance()->playerIdText +
           "\nDevice: " + PlatformHelper::getDeviceInfo() + "\n" +
           GameHelpers::formatLocalized(kMailVersionFormat, options->getClientVersion(),
                                        options->getMinServerVersion());
}

std::string SettingsScene::supportAddress() {
    // In the global edition the lookup key is the number of the language as text, so a language
    // with the value 2 asks for "2". The other edition has one fixed key, whatever the language.
    const GameOptions* options = GameOptions::getInstance();
    return BuildSettings::getInstance()->getSupportMail(
        globalEdition() ? std::to_string(static_cast<int>(options->getCurrentLanguage())) : "iran");
}

// --- Touches ---------------------------------------------------------------------------------

void SettingsScene::pushMessageBox(const char* titleKey, const char* textKey, const char* buttonKey,
                                   void (SettingsScene::*handler)(engine::Ref*)) {
    // handler becomes the action of the box's button. Tag and _messageBox are two ways back to the
    // box: the sign-in and the delete handler remove it by tag, while closeUnbindInfoMessagePopup
    // goes through the pointer.
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(titleKey), GameHelpers::getLocalString(textKey),
        MessageBoxPopup::selector(this, handler), GameHelpers::getLocalString(buttonKey), nullptr,
        LabelStyle::FirstOutlineShadow);
    if (!box) {
        return;
    }
    box->setTag(kMessageBoxTag);
    _messageBox = box;
    pushPopup(box);
}

void SettingsScene::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (!settingsEnded(type)) {
        return;
    }
    const bool global = globalEdition();
    MigrationSystem* migration = MigrationSystem::getInstance();
    // Buttons are told apart by pointer and not by tag, so a new button needs a member of its own
    // and a branch here.
    if (sender == _nextButton) {
        showNextPage();
    } else if (sender == _previousButton) {
        showPreviousPage();
    } else if (sender == _accountButton) {
        if (global) {
            // One button works in both directions: the platform's state at the moment of the tap
            // decides between signing out and signing in.
            if (PlatformHelper::isConnectedToCenter()) {
                PlatformHelper::acountSignOut();
            } else {
                PlatformHelper::acountSignIn();
                migration->loadSavedDataAfterSignIn = true;
            }
        } else if (migration->confirmationStatus != 0) {
            // Any status but 0 ends here. With 0 the mail dialog opens, and a MailEntered event
            // then makes customEventsCallback open the confirmation dialog.
            CoreHooks::get().showError(GameHelpers::getLocalString("MAIL_ALREADY_VERIFIED"));
        } else if (auto* mail =
                       IrEnterMailPopup::create(this, GameHelpers::getLocalString("MAIL_ENTER"))) {
            pushPopup(mail);
        }
    } else if (sender == _unbindButton) {
        // Four cases: the global edition opens the device dialog when connected and offers to sign
        // in when not; the other asks before deleting when the status is not 0, and otherwise
        // tells the player to confirm the mail first.
        if (global) {
            if (PlatformHelper::isConnectedToCenter()) {
                if (auto* choice = MigrationChooseDeviceStatePopup::create(
                        this, GameHelpers::getLocalString("SETTING_BUTTON_LINK_DEVICE"), true)) {
                    // Has to precede the push, because SettingSubPopup::init switched the opening
                    // animation off.
                    choice->setAnimations(true, true);
                    pushPopup(choice);
                }
            } else {
                pushMessageBox("SIGN_IN", "PLZ_SIGN_IN_TO_GOOGLE_ACCOUNT", "SIGN_IN",
                               &SettingsScene::googleSignInCallback);
            }
        } else if (migration->confirmationStatus != 0) {
            pushMessageBox("SETTING_BUTTON_DELETE_ACCOUNT", "ARE_YOU_SURE_DELETE_ACOUNT", "CONFIRM",
                           &SettingsScene::unbindDeviceCallback);
        } else {
            pushMessageBox("MAIL_CONFIRM", "CONFIRM_MAIL_FIRST", "OK",
                           &SettingsScene::closeUnbindInfoMessagePopup);
        }
    } else if (sender == _languageButton) {
        ScreenOpeners::get().changeLanguagePopup(this,
                                                 GameHelpers::getLocalString("CHANGE_LANGUAGE"));
    } else if (sender == _giftCodeButton) {
        if (auto* gift = GiftCodeEnterPopup::create(
                this, GameHelpers::getLocalString("SETTING_BUTTON_GIFT_CODE"))) {
            pushPopup(gift);
        }
    } else if (sender == _invitationButton) {
        // No dialog opens yet: it needs the code and the counts from the server, so
        // sendRequestSuccedded opens it when the reply is there.
        getCodeConfirmed();
    } else if (sender == _socialButton) {
        if (auto* share =
                ShareGameOnFacebookPopup::create(this, GameHelpers::getLocalString("SHARE"))) {
            pushPopup(share);
        }
    } else if (sender == _changeNameButton) {
        // true asks for the paid variant, with the price on the confirm button and a back button.
        if (auto* nickname = SetNicknamePopup::create(this, true)) {
            pushPopup(nickname);
        }
    } else if (sender == _forumButton) {
        engine::UrlOpener::open(GameConfigs::getInstance()->getConfig(kForumConfig).asString());
    } else if (sender == _creditsButton) {
        ScreenOpeners::get().creditsScene(this);
    } else if (sender == _supportButton) {
        PlatformHelper::openMailIntent(supportAddress(), supportMailBody());
    } else if (sender == _closeButton) {
        popThis();
    }
}

void SettingsScene::socialButtonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // A sender that is no button gives null and is dropped, because its tag is needed as the
    // config id.
    auto* button = dynamic_cast<Button*>(sender);
    if (settingsEnded(type) && button) {
        engine::UrlOpener::open(GameConfigs::getInstance()->getConfig(button->getTag()).asString());
    }
}

void SettingsScene::sliderCallback(engine::Ref* sender, engine::ui::Slider::EventType type) {
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !slider) {
        return;
    }
    // A new volume takes effect while the player drags. It goes to SoundManager only; the store is
    // not written at every step.
    if (slider == _soundSlider) {
        SoundManager::setSoundVolume(slider->getPercent());
    } else if (slider == _musicSlider) {
        // Read before the change, because setMusicVolume can switch _musicEnabled. Only the step
        // from off to on starts the main track; going from 30 to 60 with the music on leaves the
        // running track alone.
        const bool wasEnabled = SoundManager::_musicEnabled;
        SoundManager::setMusicVolume(slider->getPercent());
        if (!wasEnabled && SoundManager::_musicEnabled) {
            SoundManager::playMusic(SoundManager::_mainMusicName);
        }
    }
}

// Runs when the player agrees in the message box. The delete button itself only opens that box, so
// a single tap there does not send the request.
void SettingsScene::unbindDeviceCallback(engine::Ref*) {
    removeChildByTag(kMessageBoxTag);
    unbindDeviceConfirmed();
}

void SettingsScene::googleSignInCallback(engine::Ref*) {
    removeChildByTag(kMessageBoxTag);
    PlatformHelper::acountSignIn();
}

void SettingsScene::closeUnbindInfoMessagePopup(engine::Ref*) {
    // The parent test skips a box that no longer hangs on this screen. The pointer is cleared in
    // either case, so a second call does nothing.
    if (_messageBox && _messageBox->getParent() == this) {
        _messageBox->popThis();
    }
    _messageBox = nullptr;
}

// --- Requests and replies --------------------------------------------------------------------

void SettingsScene::getCodeConfirmed() {
    sendRequest(kSocialCodeApi, true);
}

void SettingsScene::unbindDeviceConfirmed() {
    rapidjson::Document body(rapidjson::kObjectType);
    // rapidjson copies the id into the body with this allocator. Without the copy the value would
    // point into a string that can be gone by the time the body is sent.
    body.AddMember("deviceId",
                   rapidjson::Value(PlatformHelper::getUDID().c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kUnbindApi, body, true);
}

void SettingsScene::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    // The base class gets each reply first; the branches below add what this screen does with its
    // own two requests.
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName == kUnbindApi) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString("UNBIND_SUCCESSFULL"));
        UserSystem::getInstance()->logout();
    } else if (apiName == kSocialCodeApi) {
        // Without "Data" there is nothing to show, so no dialog opens. The parts inside it are
        // optional: a missing "Code" becomes an empty text.
        const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
        if (!data) {
            return;
        }
        const std::string code =
            ParserHelper::tryGetValueByKey<std::string>(*data, "Code").value_or("");
        const rapidjson::Value* progress = ParserHelper::findMember(*data, "Progress");
        // "Progress" is read as a pair, used first and capacity second: [3, 10] gives 3 and 10. An
        // absent array gives 0 for both, and one that is too short gives 0 for the item it lacks.
        const int used = progress ? ParserHelper::tryGetArrayItem<int>(*progress, 0, 0) : 0;
        const int capacity = progress ? ParserHelper::tryGetArrayItem<int>(*progress, 1, 0) : 0;
        if (auto* popup = ShowSocialCodePopup::create(
                this, GameHelpers::getLocalString("INVITE_FRIENDS"), code, used, capacity)) {
            pushPopup(popup);
        }
    }
}

void SettingsScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // Only a failed deletion gets a message from this screen; other failures are left to the base
    // class.
    if (apiName == kUnbindApi) {
        CoreHooks::get().showError(GameHelpers::getLocalString("ERROR_SERVER_ERROR"));
    }
}

// --- Events and the stage --------------------------------------------------------------------

void SettingsScene::customEventsCallback(engine::EventCustom* event) {
    // A connection event serves only as a signal here: the button asks PlatformHelper or
    // MigrationSystem for the state and takes nothing from the event.
    if (event->getEventName() == CenterConnectionEvent::kName) {
        changeAcountButtonState();
        return;
    }
    // Both listeners share this callback, so the cast drops whatever is not a settings event.
    auto* setting = dynamic_cast<SettingPopupEvent*>(event);
    if (!setting) {
        return;
    }
    LayerExtension* next = nullptr;
    switch (setting->getType()) {
        case SettingPopupEventType::MailEntered:
            next =
                IrEnterConfirmMailPopup::create(this, GameHelpers::getLocalString("MAIL_CONFIRM"));
            break;
        // Besides opening the dialog, this case redraws the account button, which would otherwise
        // show the old status until the next refresh.
        case SettingPopupEventType::MailConfirmed:
            next =
                IrConfirmMailDonePopup::create(this, GameHelpers::getLocalString("CONGRATULATION"));
            changeAcountButtonState();
            break;
        case SettingPopupEventType::GiftCodeApplied:
            next = GiftCodeDonePopup::create(this, GameHelpers::getLocalString("CONGRATULATION"),
                                             setting->getGiftList());
            break;
        // NicknameSet and InvitationCodeApplied come here and open nothing. next stays null for
        // them, as it does when a dialog cannot be made.
        default:
            break;
    }
    if (next) {
        pushPopup(next);
    }
}

void SettingsScene::onEnter() {
    LayerExtension::onEnter();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Clears what an earlier onEnter may have left; with two sets of listeners one event would
    // open the same dialog twice.
    removeListeners();
    for (const char* name : {CenterConnectionEvent::kName, SettingPopupEvent::kName}) {
        // The listener captures this, so it must be off the dispatcher before the scene goes away;
        // onExit sees to that.
        auto* listener = engine::EventListenerCustom::create(
            name, [this](engine::EventCustom* event) { customEventsCallback(event); });
        dispatcher->addEventListenerWithFixedPriority(listener, kSettingsListenerPriority);
        _listeners.push_back(listener);
    }
    // Shows a name, language or account state that changed while the screen was away and no
    // listener was there to report it.
    refreshPopup();
}

void SettingsScene::onExit() {
    LayerExtension::onExit();
    auto* store = engine::KeyValueStore::getInstance();
    // The sliders change only SoundManager, so this is where a new volume is saved for the next
    // init to read.
    store->setIntegerForKey(kSoundKey, SoundManager::_soundVolumePercent);
    store->setIntegerForKey(kMusicKey, SoundManager::_musicVolumePercent);
    removeListeners();
}

void SettingsScene::removeListeners() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // With an empty list this does nothing, so extra calls do no harm. The dispatcher has to let
    // go of the listeners before the pointers are cleared, because they could not be named to it
    // afterwards.
    for (auto* listener : _listeners) {
        dispatcher->removeEventListener(listener);
    }
    _listeners.clear();
}

// Uses the account button and the labels unchecked, so it relies on init having returned true.
void SettingsScene::refreshPopup() {
    LayerExtension::refreshPopup();
    changeAcountButtonState();
    setLanguageLabel();
    _nameLabel->setString(UserSystem::getInstance()->name);
}

}  // namespace Galdora
