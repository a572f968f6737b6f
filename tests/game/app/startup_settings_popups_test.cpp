// The settings dialogs' frame and event, the language chooser and the credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/testing/node_query.h"
#include "game/account/setting_sub_popup.h"
#include "game/app/change_language_popup_scene.h"
#include "game/app/credits_scene.h"
#include "game/app/startup_test.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/message_box_popup.h"

namespace {

using Galdora::ChangeLanguagePopupScene;
using Galdora::CreditsScene;
using Galdora::Language;
using Galdora::LayerExtension;
using Galdora::SettingSubPopup;
using TouchType = engine::ui::Widget::TouchEventType;

// A dialog that records what reaches its button handler.
class RecordingDialog : public SettingSubPopup {
  public:
    // Every dialog is built with the same title, "Title", which the frame test expects back from
    // the header as " Title ".
    static RecordingDialog* create(LayerExtension* parent, bool showBack) {
        return engine::createRef(new RecordingDialog(), [&](RecordingDialog* d) {
            return d->init(parent, "Title", showBack);
        });
    }
    void buttonTouchCallback(engine::Ref* sender, TouchType type) override {
        // A tap also reports its beginning, so only the end of the touch is recorded. One tap thus
        // adds exactly one tag, and the tests can compare whole lists.
        if (type == TouchType::ENDED) {
            tags.push_back(static_cast<engine::Node*>(sender)->getTag());
        }
    }
    std::vector<int> tags;
};

// A running scene with a settings-like screen on it, over the start-up options in English.
class StartupSettingsPopupsTest : public startup_test::StartupTest {
  protected:
    // The order matters: the base fixture sets up the host and resources, prepareLoading() then
    // creates the view and loads the options, and only after that can a scene run. The closing
    // tick lets the scene start before a test pushes anything onto the screen.
    void SetUp() override {
        StartupTest::SetUp();
        prepareLoading();
        auto* scene = engine::Scene::create();
        director()->runWithScene(scene);
        screen = LayerExtension::create();
        scene->addChild(screen.get());
        frames.tick();
    }
    // The screen is let go before the base class destroys the director and drains the autorelease
    // pool. Otherwise this member would keep the layer alive past the engine it belongs to.
    void TearDown() override {
        screen = nullptr;
        StartupTest::TearDown();
    }
    // The returned reference keeps the popup alive after it closes, so a test can still ask for
    // its parent and find null. The half second of frames also counts for any timing a test
    // measures after the push.
    template <class T>
    engine::RefPtr<T> push(T* popup) {
        engine::RefPtr<T> kept = popup;
        screen->pushPopup(popup);
        frames.runSeconds(0.5f);  // past the open animation
        return kept;
    }
    // Positions come from scaled float sizes, so they are compared within a hundredth of a point
    // rather than exactly.
    static void expectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f);
        EXPECT_NEAR(actual.y, expected.y, 0.01f);
    }
    static void expectNear(const engine::Size& actual, const engine::Size& expected) {
        expectNear(engine::Vec2(actual.width, actual.height),
                   engine::Vec2(expected.width, expected.height));
    }
    // Gives the string of the first label found under the node, or an empty string when there is
    // none. Labels return their text with a space on either side, hence expectations such as "
    // English ".
    static std::string text(const engine::Node* node) {
        const auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(node);
        return labels.empty() ? "" : labels.front()->getString();
    }
    // The list items carry the numeric value of their Language as tag, so a button is found by
    // language and not by its place in the list.
    static engine::ui::Button* languageButton(const ChangeLanguagePopupScene* popup,
                                              Language language) {
        return static_cast<engine::ui::Button*>(
            engine::NodeQuery::findByTag(popup->getListView(), static_cast<int>(language)));
    }

    // The parent of every popup in these tests. A popup counts as open while its parent is this
    // layer and as closed once its parent is null.
    engine::RefPtr<LayerExtension> screen;
};

TEST_F(StartupSettingsPopupsTest, FrameCentresThePanelWithCornerButtonsAndTheTitledHeader) {
    for (const bool showBack : {true, false}) {
        SCOPED_TRACE(showBack ? "with back" : "without back");
        engine::RefPtr<RecordingDialog> dialog =
            push(RecordingDialog::create(screen.get(), showBack));
        ASSERT_NE(dialog, nullptr);
        // Visible 480 x 270; the panel is 0.9 of its 225 x 187.5 picture, 20 points low.
        EXPECT_EQ(dialog->getRoot()->getContentSize(), engine::Size(480, 270));
        expectNear(dialog->getPanel()->getContentSize(), engine::Size(202.5f, 168.75f));
        expectNear(dialog->getPanel()->getPosition(), engine::Vec2(240, 115));
        engine::Node* close =
            engine::NodeQuery::findByTag(dialog.get(), SettingSubPopup::kCloseButtonTag);
        ASSERT_NE(close, nullptr);
        // Measured from the panel's corner: its right edge is 240 + 101.25 = 341.25 and its top
        // 115 + 84.375 = 199.375, so the button sits 12 points in and 10.5 down. The back button
        // below is 11 points in from the left edge at 138.75.
        expectNear(close->getPosition(), engine::Vec2(329.25f, 188.875f));
        EXPECT_FLOAT_EQ(close->getScale(), 0.88f);
        engine::Node* back =
            engine::NodeQuery::findByTag(dialog.get(), SettingSubPopup::kBackButtonTag);
        EXPECT_EQ(back != nullptr, showBack);
        if (back) {
            expectNear(back->getPosition(), engine::Vec2(149.75f, 188.875f));
        }
        // The header is the panel's only child, so the corner buttons hang elsewhere in the dialog
        // and are searched for from the dialog itself. The header is centred at 202.5 / 2 =
        // 101.25, 2 points under the panel's top of 168.75.
        ASSERT_EQ(dialog->getPanel()->getChildrenCount(), 1u);
        engine::Node* header = dialog->getPanel()->getChildren().front();
        expectNear(header->getPosition(), engine::Vec2(101.25f, 166.75f));
        EXPECT_EQ(text(header), " Title ");

        tapNode(close);
        if (back) {
            tapNode(back);
        }
        // The tags come in the order of the taps: close is 21, back is 20. Without a back button
        // only the 21 arrives.
        EXPECT_EQ(dialog->tags, showBack ? (std::vector<int>{21, 20}) : std::vector<int>{21});
        dialog->removeFromParent();
    }
}

TEST_F(StartupSettingsPopupsTest, DialogShowsAtOnceUnlessAnimatedAndAlwaysShrinksAwayOnClose) {
    engine::RefPtr<RecordingDialog> dialog = RecordingDialog::create(screen.get(), false);
    // Pushed directly, because push() would run half a second of frames and hide whether the
    // dialog was at full size after the very first one.
    screen->pushPopup(dialog.get());
    frames.tick();
    EXPECT_FLOAT_EQ(dialog->getRoot()->getScale(), 1) << "no open animation";
    EXPECT_EQ(dialog->getOpenState(), LayerExtension::Open);

    dialog->closePopup();
    // The two waits bracket the closing animation: at 0.25 s the dialog is still shrinking on its
    // parent, and by 0.35 s it has been removed.
    frames.runSeconds(0.25f);
    EXPECT_LT(dialog->getRoot()->getScale(), 1) << "shrinking";
    EXPECT_EQ(dialog->getParent(), screen.get());
    frames.runSeconds(0.1f);
    EXPECT_EQ(dialog->getParent(), nullptr);

    auto* animated = RecordingDialog::create(screen.get(), false);
    // The first argument turns on the opening animation, so after 0.2 s the root is still below
    // full size, where the dialog above had scale 1 after one tick.
    animated->setAnimations(true, false);
    screen->pushPopup(animated);
    frames.runSeconds(0.2f);
    EXPECT_LT(animated->getRoot()->getScale(), 1) << "growing in";
    EXPECT_TRUE(animated->isBlurOn());
}

TEST_F(StartupSettingsPopupsTest, PopupButtonsCarryTheirPictureTextAndTagAndReportTouches) {
    auto dialog = push(RecordingDialog::create(screen.get(), false));
    for (const bool green : {true, false}) {
        engine::ui::Button* button =
            dialog->createPopupButton("YES", green ? 7 : 8, engine::Vec2(60, 40), green);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalTextureName(),
                  green ? SettingSubPopup::kGreenButtonFrame : SettingSubPopup::kButtonFrame);
        EXPECT_EQ(button->getPosition(), engine::Vec2(60, 40));
        // The text is passed in as "YES" and shown as " Yes ", so the label changes the case as
        // well as adding the spaces.
        EXPECT_EQ(text(button), " Yes ");
        EXPECT_EQ(button->getParent(), nullptr) << "the caller adds it";
        // The button needs a place in the running scene before it can be tapped. The second button
        // lands on the same spot as the first, which is still there, so the 8 in the final list
        // also shows that the later child takes the touch.
        dialog->getPanel()->addChild(button);
        tapNode(button);
    }
    EXPECT_EQ(dialog->tags, (std::vector<int>{7, 8}));
}

TEST_F(StartupSettingsPopupsTest, SettingPopupEventAppendsGiftListsAndReachesListenersAtOnce) {
    Galdora::SettingPopupEvent event(Galdora::SettingPopupEventType::GiftCodeApplied, {1, 2},
                                     "code");
    // Setting a list adds to what the constructor was given: {1, 2} followed by {3} gives {1, 2,
    // 3}, not {3}.
    event.setGiftList({3});
    EXPECT_EQ(event.getGiftList(), (std::vector<int>{1, 2, 3}));

    std::vector<std::string> heard;
    director()->getEventDispatcher()->addCustomEventListener(
        Galdora::SettingPopupEvent::kName, [&](engine::EventCustom* custom) {
            auto* received = static_cast<Galdora::SettingPopupEvent*>(custom);
            heard.push_back(std::to_string(static_cast<int>(received->getType())) + ":" +
                            received->getText());
        });
    // Listeners run inside this call, with no frame in between. The event lives on the stack, so a
    // listener must copy what it needs, as the one above does by building a string. The 5 expected
    // below is the numeric value of GiftCodeApplied.
    director()->getEventDispatcher()->dispatchEvent(&event);
    EXPECT_EQ(heard, std::vector<std::string>{"5:code"});
}

TEST_F(StartupSettingsPopupsTest, LanguageListOffersTheAllowedLanguagesWithTheCurrentOneGreyed) {
    auto popup = push(ChangeLanguagePopupScene::create(screen.get(), "Language"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine::NodeQuery::findByTag(popup.get(), SettingSubPopup::kBackButtonTag), nullptr);
    const auto& items = popup->getListView()->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), static_cast<int>(Language::English));
    EXPECT_EQ(items[1]->getTag(), static_cast<int>(Language::Persian));
    EXPECT_EQ(text(items[0]), " English ");
    EXPECT_EQ(text(items[1]), " Persian ");
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[0]->getColor(), engine::Color3B(140, 140, 140));
    EXPECT_TRUE(items[1]->isEnabled());
    // As wide as a button, the frame's height less 40, in the middle of the frame.
    expectNear(popup->getListView()->getContentSize(), engine::Size(150, 128.75f));
    // The list's centre is half of the 202.5 x 168.75 panel, and its height is 168.75 - 40 =
    // 128.75.
    expectNear(popup->getListView()->getPosition(), engine::Vec2(101.25f, 84.375f));

    tapNode(items[0]);
    EXPECT_EQ(popup->getMessageBox(), nullptr) << "the current language asks nothing";
}

TEST_F(StartupSettingsPopupsTest, CancellingTheConfirmationKeepsTheDialogAndTheLanguage) {
    auto popup = push(ChangeLanguagePopupScene::create(screen.get(), "Language"));
    tapNode(languageButton(popup.get(), Language::Persian));
    // This plain pointer is good only until the box closes. After the cancelling tap the test asks
    // the popup again instead of touching it.
    Galdora::MessageBoxPopup* box = popup->getMessageBox();
    ASSERT_NE(box, nullptr);
    frames.runSeconds(0.5f);
    EXPECT_EQ(box->getTitleLabel()->getString(), " Language ");
    // The second item cancels and the first one confirms, as the next test uses it.
    tapNode(box->getSecondItem());
    frames.runSeconds(0.5f);
    EXPECT_EQ(popup->getMessageBox(), nullptr);
    EXPECT_EQ(popup->getParent(), screen.get());
    EXPECT_EQ(Galdora::GameOptions::getInstance()->getCurrentLanguage(), Language::English);
}

TEST_F(StartupSettingsPopupsTest, ConfirmedLanguageReloadsItsStringsAndRestartsAtTheLoadingScene) {
    auto popup = push(ChangeLanguagePopupScene::create(screen.get(), "Language"));
    tapNode(languageButton(popup.get(), Language::Persian));
    ASSERT_NE(popup->getMessageBox(), nullptr);
    frames.runSeconds(0.5f);
    tapNode(popup->getMessageBox()->getFirstItem());

    Galdora::GameOptions* options = Galdora::GameOptions::getInstance();
    // These checks come before the next tick: the language, its strings, the stored code and the
    // search paths have all changed by the time the tap returns.
    EXPECT_EQ(options->getCurrentLanguage(), Language::Persian);
    EXPECT_EQ(options->getLocalizedString(std::string("GREETING")), "salam");
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getStringForKey("selected_language"), "fa");
    // The whole list is replaced, not extended: the "update" path that prepareLoading() added
    // during set-up is gone as well.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"common", "fa"}));
    // The new scene becomes the running one only with a frame, so the loading layer can't be
    // looked up before this.
    frames.tick();
    loading = runningLayer<Galdora::LoadingScene>();
    EXPECT_NE(loading, nullptr) << "logged out to the loading scene";
    EXPECT_EQ(text(loading->getRetryButton()), " fa-retry ") << "built in the new language";
}

TEST_F(StartupSettingsPopupsTest, CloseButtonClosesTheLanguageDialogWithoutChange) {
    auto popup = push(ChangeLanguagePopupScene::create(screen.get(), "Language"));
    tapNode(popup->getCloseButton());
    frames.runSeconds(0.5f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(Galdora::GameOptions::getInstance()->getCurrentLanguage(), Language::English);
}

TEST_F(StartupSettingsPopupsTest, CreditsLinesRollUpOneEveryHalfSecondSkippingEmptyLines) {
    auto credits = push(CreditsScene::create());
    const auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(credits.get());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->getString(), " First line ");
    EXPECT_EQ(labels[1]->getString(), " Third line ");
    EXPECT_EQ(labels[2]->getString(), " Fourth line ");
    // Line n waits n x 0.5 s from the push, then rises 320 points in 10 s.
    frames.runSeconds(0.5f);  // 1 s after the push
    EXPECT_GT(labels[0]->getPositionY(), -25);
    // Lines start in the middle of the 480 points of width and 25 below the bottom edge. A rise of
    // 320 takes them to 295, past the visible height of 270.
    EXPECT_EQ(labels[1]->getPosition(), engine::Vec2(240, -25)) << "line 3 waits 1.5 s";
    frames.runSeconds(0.75f);  // 1.75 s
    EXPECT_GT(labels[1]->getPositionY(), -25);
    EXPECT_EQ(labels[2]->getPosition(), engine::Vec2(240, -25)) << "line 4 waits 2 s";
    engine::RefPtr<engine::Node> first = labels[0];
    frames.runSeconds(9.5f);  // 11.25 s: line 1 ended its roll at 10.5 s
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(labels[2]->getParent(), credits.get());
}

struct CreditsCloseCase {
    const char* name;
    const char* language;
    // The length of each frame the case's own driver runs, which may be more than the screen
    // counts for it.
    float frameSeconds;
    // Seconds of frames before the touch; none for no touch.
    float touchAfter;
    // Frames that must still show the screen, then the frame that removes it.
    int openFrames;
};

TEST_F(StartupSettingsPopupsTest, CreditsCloseAfterTheirTimeOrAboutASecondAfterATouch) {
    // Open frames count from the push, or from the touch where there is one. At 0.25 s a frame,
    // 244 frames make exactly 61 s and the next one passes it. At 0.33 s counted, 184 frames make
    // 60.72 s.
    const CreditsCloseCase cases[] = {
        // 61 s of quarter-second frames: open while elapsed is 61 or less.
        {"no touch", "en", 0.25f, -1, 244},
        // Frame time counts at most 0.33 s: 185 frames of 1 s are 61.05 s.
        {"long frames", "en", 1.0f, -1, 184},
        {"missing file", "fa", 0.25f, -1, 244},
        // After the touch 1 s more, in quarter-second frames.
        {"touch", "en", 0.25f, 5.0f, 4},
    };
    for (const CreditsCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Galdora::GameOptions::getInstance()->setCurrentLanguage(
            *Galdora::GameOptions::languageForCode(c.language));
        // The options are dropped and loaded again so that the credits created next are read for
        // the case's language.
        Galdora::GameOptions::purgeGameOptions();
        Galdora::GameOptions::loadInfo();
        engine::RefPtr<CreditsScene> credits = CreditsScene::create();
        // Pushed without push(), whose half second of frames would upset the exact frame count.
        screen->pushPopup(credits.get());
        engine::FrameDriver driver(c.frameSeconds);
        if (c.touchAfter >= 0) {
            driver.runSeconds(c.touchAfter);
            input.tap(engine::Vec2(100, 100));
            // The touch clears the lines at once, while the screen itself stays for about another
            // second.
            EXPECT_TRUE(engine::NodeQuery::findAllOf<Galdora::gdLabel>(credits.get()).empty());
            input.tap(engine::Vec2(100, 100));  // a second touch changes nothing
        } else if (std::string(c.language) == "fa") {
            // With no credits file for the language the screen still opens, just without lines,
            // and keeps the same time limit.
            EXPECT_TRUE(engine::NodeQuery::findAllOf<Galdora::gdLabel>(credits.get()).empty());
        }
        // Checks both sides of the limit: still on its parent after the last open frame, gone
        // after one more.
        driver.runFrames(c.openFrames);
        EXPECT_EQ(credits->getParent(), screen.get());
        driver.tick();
        EXPECT_EQ(credits->getParent(), nullptr);
    }
}

}  // namespace
