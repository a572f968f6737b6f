// The settings screen: its pages, the account buttons of both editions against the host and the
// dialogs they open, the volumes, the texts it shows and sends, its two requests and the
// setting events of its dialogs.
#include "game/account/settings_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account_test.h"
#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/host/recording_host_backend.h"
#include "engine/media/audio_engine.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/node_query.h"
#include "game/account/gift_code_popups.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_popups.h"
#include "game/account/migration_system.h"
#include "game/account/social_code_popups.h"
#include "game/core/data/center_connection_event.h"
#include "game/core/data/game_configs.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/core/ui/message_box_popup.h"
#include "game/shop/purchase_button.h"

namespace {

using engine::ui::Widget;
using Galdora::MigrationSystem;
using Galdora::SettingPopupEvent;
using Galdora::SettingPopupEventType;
using Galdora::SettingsScene;
using Galdora::SoundManager;

const Widget::TouchEventType kSettingsSceneEnded = Widget::TouchEventType::ENDED;

// The fixture replaces what would lead off the screen: the host is a scripted recorder and the
// loading scene is a counter. A test opens the screen, taps its buttons, then reads the popups,
// host calls, requests and toasts that resulted.
class SettingsSceneTest : public account_test::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        MigrationSystem::destroyInstance();
        SoundManager::reset();
        // A log-out asks this hook for the loading scene, so counting its calls counts the
        // log-outs; null stands for no scene to show. The lambda captures the fixture, so TearDown
        // has to reset the hooks before the fixture goes.
        Galdora::ServiceHooks::get().createLoadingScene = [this]() -> engine::Scene* {
            ++logouts;
            return nullptr;
        };
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the screen alive while
        // the singletons it uses are torn down.
        settings = nullptr;
        MigrationSystem::destroyInstance();
        SoundManager::reset();
        Galdora::ServiceHooks::reset();
        AccountTest::TearDown();
    }
    // A fresh recording host, signed in to the platform account or not.
    void freshHost(bool signedIn) {
        // The link takes ownership of the backend and hands back the new one; host must point at
        // it before any answer is scripted.
        host = &engine::HostLink::getInstance()->setBackend(
            std::make_unique<engine::RecordingHostBackend>());
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "isConnectedToGoogle", signedIn);
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getDeviceInfo", std::string("test phone"));
        takenHostCalls = 0;
    }
    SettingsScene* open(const std::string& flavor = "global") {
        // The edition has to be chosen before the screen is created, since the buttons and dialogs
        // differ between editions.
        start(flavor);
        settings = SettingsScene::create();
        EXPECT_NE(settings, nullptr);
        root->pushPopup(settings.get());
        settle();
        return settings.get();
    }
    // Calls the screen's handler directly with an ENDED touch. The button's own enabled state is
    // bypassed, so a test that cares about it has to ask isEnabled first.
    void tap(engine::ui::Button* button) {
        settings->buttonTouchCallback(button, kSettingsSceneEnded);
    }
    // The popups on the settings screen, as "type title".
    std::vector<std::string> popups() const {
        std::vector<std::string> out;
        for (engine::Node* child : settings->getChildren()) {
            // Dialogs are told apart by type and title, message boxes by tag only, for example
            // "box #202". Other children of the screen are left out, and the order is that of the
            // children.
            if (auto* sub = dynamic_cast<Galdora::SettingSubPopup*>(child)) {
                out.push_back(std::string(sub->getTypeName()) + " " + sub->getTitle());
            } else if (auto* box = dynamic_cast<Galdora::MessageBoxPopup*>(child)) {
                out.push_back("box #" + std::to_string(box->getTag()));
            }
        }
        return out;
    }
    void closePopups() {
        // Removing a child changes the list being walked, so the loop runs over a copy.
        for (engine::Node* child : std::vector<engine::Node*>(settings->getChildren().begin(),
                                                              settings->getChildren().end())) {
            if (dynamic_cast<Galdora::LayerExtension*>(child)) {
                child->removeFromParent();
            }
        }
        frames.tick();
    }
    // The visible icon names of the previous and the next arrow.
    std::pair<std::string, std::string> arrowIcons() const {
        std::pair<std::string, std::string> icons;
        // The names of visible icons are appended, so exactly one visible icon gives its plain
        // name. Two at once would run together and none would read empty, and either fails the
        // comparison.
        for (const char* name : SettingsScene::kPageIconNames) {
            if (settings->getPreviousButton()->getChildByName(name)->isVisible()) {
                icons.first += name;
            }
            if (settings->getNextButton()->getChildByName(name)->isVisible()) {
                icons.second += name;
            }
        }
        return icons;
    }

    engine::RefPtr<SettingsScene> settings;
    int logouts = 0;
};

TEST_F(SettingsSceneTest, SettingEventsChainTheAccountDialogs) {
    open("iran");
    struct Case {
        int type;
        std::vector<std::string> pushed;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {}},
        {3, {"IrEnterConfirmMailPopup Confirm e-mail"}},
        {4, {"IrConfirmMailDonePopup Congratulations"}},
        {5, {"GiftCodeDonePopup Congratulations"}},
        {6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Only type 4 runs with a confirmed address, and there the account label must turn to "
        // Confirmed ".
        MigrationSystem::getInstance()->confirmationStatus = c.type == 4 ? 1 : 0;
        // The gift list has five slots; here slot 1 holds 500 and slot 4 holds 2. Zero slots are
        // not shown, so type 5 ends up with two icon and label pairs, the first reading x500.
        SettingPopupEvent event(static_cast<SettingPopupEventType>(c.type), {0, 500, 0, 0, 2}, "");
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        EXPECT_EQ(popups(), c.pushed);
        if (c.type == 4) {
            EXPECT_EQ(settings->getAccountStatusLabel()->getString(), " Confirmed ");
        }
        if (c.type == 5) {
            const auto pairs = engine::NodeQuery::findAllOf<Galdora::IconLabelPair>(settings.get());
            ASSERT_EQ(pairs.size(), 2u);
            EXPECT_EQ(pairs[0]->getMainLabel()->getString(), "  x500 ");
        }
        // The screen stays open for all seven types, so each type's dialog has to go before the
        // next event is dispatched.
        closePopups();
    }
    // Gone from the stage, the screen hears nothing.
    settings->removeFromParent();
    frames.tick();
    SettingPopupEvent::post(SettingPopupEventType::MailEntered);
    EXPECT_TRUE(popups().empty());
}

TEST_F(SettingsSceneTest, SigningInOrOutRedrawsTheAccountButton) {
    freshHost(false);
    open();
    EXPECT_EQ(settings->getAccountStatusLabel()->getString(), " Not connected ");
    host->addAnswer(engine::PLATFORM_LINK_CLASS, "isConnectedToGoogle", true);
    // The first answer (false) is used once more, then the new one stays.
    settings->changeAcountButtonState();
    for (const auto type : {Galdora::CenterConnectionEventType::SignedIn,
                            Galdora::CenterConnectionEventType::SignedOut}) {
        // Even the SignedOut event leaves the label at Connected: the event only triggers the
        // redraw, and the state comes from the host's answer, which is true by now.
        Galdora::CenterConnectionEvent event(type);
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        EXPECT_EQ(settings->getAccountStatusLabel()->getString(), " Connected ");
    }
}

TEST_F(SettingsSceneTest, TheGiftListOfAnEventAppends) {
    SettingPopupEvent event(SettingPopupEventType::GiftCodeApplied, {1, 2}, "");
    event.setGiftList({3});
    EXPECT_EQ(event.getGiftList(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SettingsSceneTest, ArrowsFlipThePagesRoundAndShowWhereTheyLead) {
    open();
    struct Case {
        const char* presses;
        int page;
        const char* previousIcon;
        const char* nextIcon;
    } cases[] = {
        {"", 0, "Email", "Audio"},    {"N", 1, "Setting", "Email"}, {"NN", 2, "Audio", "Setting"},
        {"NNN", 0, "Email", "Audio"}, {"P", 2, "Audio", "Setting"}, {"PP", 1, "Setting", "Email"},
    };
    for (const Case& c : cases) {
        // One screen serves all cases, so it is turned back to page 0 first; with three pages that
        // takes two turns at most.
        while (settings->getCurrentPage() != 0) {
            settings->showNextPage();
        }
        // Each letter is one press: from page 0, NNN comes round to 0 and P goes back to 2. The
        // icon on an arrow belongs to the page it leads to, so on page 0 the previous arrow shows
        // Email, page 2, and the next one Audio, page 1.
        for (const char* p = c.presses; *p; ++p) {
            tap(*p == 'N' ? settings->getNextButton() : settings->getPreviousButton());
        }
        EXPECT_EQ(settings->getCurrentPage(), c.page) << c.presses;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(settings->getPages()[i]->isVisible(), i == c.page) << c.presses;
        }
        EXPECT_EQ(arrowIcons(),
                  std::make_pair(std::string(c.previousIcon), std::string(c.nextIcon)))
            << c.presses;
    }
}

TEST_F(SettingsSceneTest, EachEditionsAccountButtonsReachTheHostAndTheirDialogs) {
    struct Case {
        const char* flavor;
        bool signedIn;
        int confirmation;
        const char* button;
        // Expected results in the order they are collected: host calls, the load flag, popups,
        // toasts, then opened screens.
        std::vector<std::string> gives;
    } cases[] = {
        {"global", false, 0, "account", {"host googleSignIn", "load after sign-in"}},
        {"global", true, 0, "account", {"host googleSignOut"}},
        {"global", true, 0, "unbind", {"MigrationChooseDeviceStatePopup Link device"}},
        {"global", false, 0, "unbind", {"box #202"}},
        {"iran", false, 0, "account", {"IrEnterMailPopup Your e-mail"}},
        {"iran", false, 1, "account", {"error Your e-mail is already verified"}},
        {"iran", false, 1, "unbind", {"box #202"}},
        {"iran", false, 0, "unbind", {"box #202"}},
        {"global", false, 0, "gift", {"GiftCodeEnterPopup Gift code"}},
        {"iran", false, 0, "gift", {"GiftCodeEnterPopup Gift code"}},
        {"global", false, 0, "support", {"host openMailIntent support-en@test"}},
        {"iran", false, 0, "support", {"host openMailIntent support-ir@test"}},
        {"global", false, 0, "credits", {}},
        {"iran", false, 0, "credits", {"opened creditsScene"}},
        {"global", false, 0, "language", {"opened changeLanguagePopup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flavor) + " " + c.button + (c.signedIn ? " signed in" : "") +
                     " status " + std::to_string(c.confirmation));
        // Host, confirmation status and load flag are set again for each case. The flag would
        // otherwise stay true after the first case and add "load after sign-in" to those that
        // follow.
        freshHost(c.signedIn);
        MigrationSystem::getInstance()->confirmationStatus = c.confirmation;
        MigrationSystem::getInstance()->loadSavedDataAfterSignIn = false;
        open(c.flavor);
        std::vector<std::string> opened;
        Galdora::ScreenOpeners::get().creditsScene.set(
            [&](Galdora::LayerExtension*) { opened.push_back("opened creditsScene"); });
        Galdora::ScreenOpeners::get().changeLanguagePopup.set(
            [&](Galdora::LayerExtension*, std::string) {
                opened.push_back("opened changeLanguagePopup");
            });
        // Opening the screen may already call the host and raise toasts; both lists are emptied so
        // that what follows comes from the tap.
        takeHostCalls(engine::PLATFORM_LINK_CLASS);
        takeToasts();
        const std::map<std::string, engine::ui::Button*> buttons = {
            {"account", settings->getAccountButton()}, {"unbind", settings->getUnbindButton()},
            {"gift", settings->getGiftCodeButton()},   {"support", settings->getSupportButton()},
            {"credits", settings->getCreditsButton()}, {"language", settings->getLanguageButton()}};
        engine::ui::Button* button = buttons.at(c.button);
        // A disabled button takes no touch.
        if (button->isEnabled()) {
            tap(button);
        }
        std::vector<std::string> gives;
        // State queries such as the connection check are not what the cases are about and are
        // filtered by prefix; rfind with position 0 tests only the start of the string.
        for (const std::string& call : takeHostCalls(engine::PLATFORM_LINK_CLASS)) {
            if (call.rfind("isConnectedToGoogle", 0) != 0 && call.rfind("getDeviceInfo", 0) != 0 &&
                call.rfind("getGUID", 0) != 0) {
                // Keeps the method name and its first argument, that is the text up to the second
                // space. With a single space the second find gives npos and the whole call is
                // kept; with none, npos + 1 wraps to 0 and the result is the same.
                gives.push_back("host " + call.substr(0, call.find(' ', call.find(' ') + 1)));
            }
        }
        if (MigrationSystem::getInstance()->loadSavedDataAfterSignIn) {
            gives.push_back("load after sign-in");
        }
        for (const std::string& popup : popups()) {
            gives.push_back(popup);
        }
        for (const std::string& toast : takeToasts()) {
            gives.push_back(toast);
        }
        gives.insert(gives.end(), opened.begin(), opened.end());
        EXPECT_EQ(gives, c.gives);
        // The next case opens its own screen; this one must be off the stage first, or both would
        // answer the same events.
        settings->removeFromParent();
        frames.tick();
    }
}

TEST_F(SettingsSceneTest, TheInvitationAndSocialButtonsNeverReact) {
    for (const char* flavor : {"global", "iran"}) {
        open(flavor);
        EXPECT_FALSE(settings->getInvitationButton()->isEnabled()) << flavor;
        EXPECT_FALSE(settings->getSocialButton()->isEnabled()) << flavor;
        // The name button may be missing altogether, so the null test comes before the visibility
        // test.
        EXPECT_FALSE(settings->getChangeNameButton() &&
                     settings->getChangeNameButton()->isVisible());
        settings->removeFromParent();
        frames.tick();
    }
}

TEST_F(SettingsSceneTest, TheMessageBoxesConfirmOrCloseThemselves) {
    // Flavour 1 with a confirmed address: the delete-account box sends the unbind.
    MigrationSystem::getInstance()->confirmationStatus = 1;
    freshHost(false);
    host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", std::string("device-A"));
    open("iran");
    tap(settings->getUnbindButton());
    // The box's confirm button is played by its callback; it must close the box and send the
    // request in one go.
    settings->unbindDeviceCallback(nullptr);
    frames.tick();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(takeRequests(),
              std::vector<std::string>{R"(/user/unbinddevice {"deviceId":"device-A"})"});
    answer(200, R"({"msg":"OK"})");
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"message The device was unlinked"});
    EXPECT_EQ(logouts, 1);

    // A failed unbind says so and logs nobody out.
    settings->unbindDeviceConfirmed();
    EXPECT_EQ(takeRequests().size(), 1u);
    answer(500, "{}");
    const std::vector<std::string> toasts = takeToasts();
    EXPECT_EQ(toasts.back(), "error Server error");
    EXPECT_EQ(logouts, 1);

    // Not yet confirmed: the box only closes.
    MigrationSystem::getInstance()->confirmationStatus = 0;
    // The box carries the same tag 202 as the one for a confirmed address, so only the callback
    // and the absence of a request tell the two apart.
    tap(settings->getUnbindButton());
    EXPECT_EQ(popups(), std::vector<std::string>{"box #202"});
    settings->closeUnbindInfoMessagePopup(nullptr);
    settle();
    EXPECT_TRUE(popups().empty()) << ::testing::PrintToString(popups());
    EXPECT_EQ(takeRequests(), std::vector<std::string>{});
}

TEST_F(SettingsSceneTest, TheSocialCodeReplyOpensItsPopupWithTheFirstTwoProgressNumbers) {
    open();
    // Missing numbers count as 0 and those after the second are ignored: [3] reads 3 of 0, [3, 10,
    // 99] reads 3 of 10.
    struct Case {
        const char* progress;
        int used;
        int capacity;
    } cases[] = {{"[]", 0, 0}, {"[3]", 3, 0}, {"[3, 10, 99]", 3, 10}};
    for (const Case& c : cases) {
        settings->getCodeConfirmed();
        EXPECT_EQ(takeRequests(), std::vector<std::string>{"/user/socialcode null"});
        answer(200,
               std::string(R"({"msg":"OK","Data":{"Code":"QX7","Progress":)") + c.progress + "}}");
        const auto shown =
            engine::NodeQuery::findAllOf<Galdora::ShowSocialCodePopup>(settings.get());
        ASSERT_EQ(shown.size(), 1u) << c.progress;
        EXPECT_EQ(shown[0]->getProgressLabel()->getString(),
                  " Invited " + std::to_string(c.used) + " of " + std::to_string(c.capacity) + " ");
        // Left open, this popup would be found again in the next round and the count of one would
        // fail.
        closePopups();
    }
}

TEST_F(SettingsSceneTest, VolumesAreStoredOnLeavingAndMusicStartsOnlyWhenSwitchedOn) {
    open();
    auto* audio = engine::AudioEngine::getInstance();
    engine::ui::Slider* music = settings->getMusicSlider();
    const auto slide = [&](engine::ui::Slider* slider, int percent) {
        // Setting the percentage and reporting it are separate steps here, so the callback is
        // called by hand, as a drag would cause it.
        slider->setPercent(percent);
        settings->sliderCallback(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    };
    // The music is brought down to 5 and stopped, and the call list emptied, so the play call
    // counted next can come only from the move up to 50.
    slide(music, 5);
    SoundManager::stopMusic();
    audio->clearCalls();
    const std::string play = "playBackgroundMusic(" + SoundManager::_mainMusicName + ", true)";
    slide(music, 50);
    EXPECT_EQ(std::count(audio->getCalls().begin(), audio->getCalls().end(), play), 1);
    audio->clearCalls();
    // From 50 to 60 the music is already on, so no second play call may follow.
    slide(music, 60);
    EXPECT_EQ(std::count(audio->getCalls().begin(), audio->getCalls().end(), play), 0);
    slide(settings->getSoundSlider(), 30);

    auto* store = engine::KeyValueStore::getInstance();
    // 77 is a marker written behind the screen's back. Leaving has to overwrite it with the
    // slider's 60, which proves that the store is written at that moment.
    store->setIntegerForKey(SettingsScene::kMusicKey, 77);
    EXPECT_EQ(store->getIntegerForKey(SettingsScene::kMusicKey, 0), 77) << "not stored while open";
    settings->removeFromParent();
    frames.tick();
    EXPECT_EQ(store->getIntegerForKey(SettingsScene::kMusicKey, 0), 60);
    EXPECT_EQ(store->getIntegerForKey(SettingsScene::kSoundKey, 0), 30);

    // With the sound manager reset, the new screen has to get 60 and 30 from the store.
    SoundManager::reset();
    open();
    EXPECT_EQ(settings->getMusicSlider()->getPercent(), 60);
    EXPECT_EQ(settings->getSoundSlider()->getPercent(), 30);
}

TEST_F(SettingsSceneTest, TheVersionAndTheSupportMailAreExact) {
    freshHost(false);
    open();
    EXPECT_EQ(SettingsScene::versionText(),
              "Client Version: " + Galdora::GameOptions::getInstance()->getClientVersion() +
                  "  Min Server Version: 7  Server: " +
                  Galdora::GameOptions::getInstance()->getServerName() + "  Flavor: global");
    EXPECT_EQ(SettingsScene::supportMailBody(),
              "\n\n\n\n\nPlayerId: 4200000000123\nDevice: test phone\nClient Version: " +
                  Galdora::GameOptions::getInstance()->getClientVersion() + " - WS Version: 7");
}

TEST_F(SettingsSceneTest, TheInvitationSwitchOffShowsNoAccessError) {
    start("iran");
    // Switch 66 closed: its client version lies above this client's.
    rapidjson::Document reply = fixture("base_info_config.json");
    rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
    ASSERT_GT(versions.Size(), 18u);
    versions[18] = 999;
    ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    ASSERT_FALSE(Galdora::GameConfigs::getInstance()
                     ->getConfigQuietly(SettingsScene::kInvitationSwitch)
                     .asBool());
    takeToasts();
    // The screen is created by hand because open() would start the edition again after the switch
    // was changed.
    settings = SettingsScene::create();
    ASSERT_NE(settings, nullptr);
    root->pushPopup(settings.get());
    settle();
    EXPECT_TRUE(takeToasts().empty());
    EXPECT_EQ(settings->getInvitationButton()->getOpacity(), 128);
}

}  // namespace
