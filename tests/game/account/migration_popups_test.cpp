// Moving an account: the code road's popups on their parent, the code with its count-down, the
// code entry, and the mail road's popups with their bodies and their chain through the settings
// screen. Requests go to a scripted server the test answers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account_test.h"
#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"
#include "engine/host/recording_host_backend.h"
#include "engine/testing/node_query.h"
#include "game/account/account_services.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_code_popups.h"
#include "game/account/migration_popups.h"
#include "game/account/migration_system.h"
#include "game/account/settings_scene.h"
#include "game/core/services/service_hooks.h"
#include "game/core/ui/message_box_popup.h"

namespace {

using namespace Galdora;
using engine::ui::Widget;

// The touch phase that press() passes on, and the one the buttons act on.
const Widget::TouchEventType kMigrationPopupsEnded = Widget::TouchEventType::ENDED;
const std::string kMigrationPopupsOk = R"({"msg":"OK","data":{}})";

// Drives the dialogs through their callbacks and reads the result from the parent's children, the
// requests, the toasts and the count of logouts. Dialogs replace one another often, so the fixture
// keeps references to those it hands out.
class MigrationPopupsTest : public account_test::AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        // Starts from a new instance, so no confirmation state from an earlier test is left.
        MigrationSystem::destroyInstance();
        // The id turns up as "device-B" in the expected request bodies.
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", std::string("device-B"));
        // Logging out asks this hook for a loading scene, so counting its calls counts logouts. It
        // hands back no scene, as the tests need only the count.
        ServiceHooks::get().createLoadingScene = [this]() -> engine::Scene* {
            ++logouts;
            return nullptr;
        };
        // Already done here for flavour 0; a test calls start() again only when it needs the other
        // edition.
        start();
        listenForSettingEvents();
    }
    // The dialogs are released first, while the scene and the services still exist. The hook
    // captures this fixture and must be reset before the fixture goes away.
    void TearDown() override {
        held.clear();
        MigrationSystem::destroyInstance();
        ServiceHooks::reset();
        AccountTest::TearDown();
    }
    // Shows a popup on the given layer, or on root without one, and waits until it has opened. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value; a
    // null popup is passed back unpushed.
    template <class T>
    T* push(T* popup, LayerExtension* on = nullptr) {
        EXPECT_NE(popup, nullptr);
        if (popup) {
            // Held before the push, so the pointer stays good for checks such as getParent() after
            // the dialog has closed.
            held.emplace_back(popup);
            (on ? on : root)->pushPopup(popup);
            settle();
        }
        return popup;
    }
    // Taps the button of the tag on the dialog, as its touch ends.
    static void press(SettingSubPopup* popup, int tag) {
        engine::Node* button = engine::NodeQuery::findByTag(popup, tag);
        ASSERT_NE(button, nullptr) << "no button " << tag;
        // Calls the dialog's handler directly, without a touch position. A button therefore
        // answers even when another dialog covers it or an animation is still running.
        popup->buttonTouchCallback(button, kMigrationPopupsEnded);
    }
    // The dialogs on a screen, as "type title", bottom first.
    static std::vector<std::string> dialogs(const engine::Node* screen) {
        // Looks at direct children only, so a dialog opened on the settings screen is not listed
        // for root.
        std::vector<std::string> out;
        for (engine::Node* child : screen->getChildren()) {
            if (auto* sub = dynamic_cast<SettingSubPopup*>(child)) {
                out.push_back(std::string(sub->getTypeName()) + " " + sub->getTitle());
            }
        }
        return out;
    }
    // Gives the last matching child, which is the uppermost, or null without a match. Types
    // derived from T match as well.
    template <class T>
    T* top(const engine::Node* screen) {
        T* found = nullptr;
        for (engine::Node* child : screen->getChildren()) {
            if (auto* popup = dynamic_cast<T*>(child)) {
                found = popup;
            }
        }
        // Keeps the found dialog alive for the rest of the test, since the steps that follow
        // usually close it.
        if (found) {
            held.emplace_back(found);
        }
        return found;
    }
    // Cleared only in TearDown(), so a closed dialog is detached but not freed during a test.
    std::vector<engine::RefPtr<engine::Node>> held;
    int logouts = 0;
};

TEST_F(MigrationPopupsTest, TheTutorialsOpenerShowsTheMailCodeEntryAndASuccessLogsOutOnce) {
    AccountServices::install();
    ScreenOpeners::get().migrationEnterCodePopup(root, "MIGRATE_ACCOUNT");
    settle();
    auto* popup = top<IrMigrationEnterCodePopup>(root);
    ASSERT_NE(popup, nullptr);
    // The opener was given the key "MIGRATE_ACCOUNT", and the dialog shows the text found for it.
    EXPECT_EQ(popup->getTitle(), "I have an account");
    popup->getInputBox()->setText("AB12");
    press(popup, MailCodePopup::kConfirmTag);
    EXPECT_EQ(
        takeRequests(),
        std::vector<std::string>{
            R"(/user/migration/enter {"deviceId":"device-B","code":"AB12","market":128,"clientVersion":7})"});
    answer(200, kMigrationPopupsOk);
    settle();
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"message Your account was moved"});
    // The popup can still be asked for its parent because top() holds a reference to it.
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(logouts, 1);

    // Its "GET_CODE" button opens the mail dialog on the parent; the entry stays beneath.
    auto* again = push(IrMigrationEnterCodePopup::create(root, "I have an account"));
    press(again, IrMigrationEnterCodePopup::kGetCodeTag);
    settle();
    // The mail dialog is added above the code entry and does not replace it, so both are listed.
    EXPECT_EQ(dialogs(root),
              (std::vector<std::string>{"IrMigrationEnterCodePopup I have an account",
                                        "IrMigrationEnterMailPopup Get a code"}));
}

// Two ways of opening appear here. The device choice stays beneath whatever it opens, while the
// transfer choice and the sync dialog take each other's place. The list therefore never grows
// beyond two dialogs.
TEST_F(MigrationPopupsTest, TheCodeRoadPutsEachDialogOnTheParent) {
    auto* device = push(MigrationChooseDeviceStatePopup::create(root, "Link device", true));
    // There is nothing to go back to from the first dialog of the road.
    EXPECT_EQ(device->getBackButton(), nullptr);
    press(device, MigrationChooseDeviceStatePopup::kOldDeviceTag);
    settle();
    EXPECT_EQ(dialogs(root),
              (std::vector<std::string>{"MigrationChooseDeviceStatePopup Link device",
                                        "MigrationChooseOSTransferStatePopup Link device"}));
    auto* transfer = top<MigrationChooseOSTransferStatePopup>(root);
    press(transfer, MigrationChooseOSTransferStatePopup::kSyncTag);
    settle();
    EXPECT_EQ(dialogs(root),
              (std::vector<std::string>{"MigrationChooseDeviceStatePopup Link device",
                                        "SyncWithCenterPopup Link device"}));
    // Back from the sync dialog: the transfer choice again, with the same title.
    press(top<SyncWithCenterPopup>(root), SettingSubPopup::kBackButtonTag);
    settle();
    EXPECT_EQ(dialogs(root),
              (std::vector<std::string>{"MigrationChooseDeviceStatePopup Link device",
                                        "MigrationChooseOSTransferStatePopup Link device"}));
    // One frame is enough before the next press, as the device choice beneath can be used without
    // waiting for the animation.
    press(top<MigrationChooseOSTransferStatePopup>(root), SettingSubPopup::kBackButtonTag);
    frames.tick();
    press(device, MigrationChooseDeviceStatePopup::kNewDeviceTag);
    settle();
    EXPECT_EQ(dialogs(root),
              (std::vector<std::string>{"MigrationChooseDeviceStatePopup Link device",
                                        "EnterMigrationCodePopup Link device"}));
    press(top<EnterMigrationCodePopup>(root), SettingSubPopup::kCloseButtonTag);
    settle();
    // The device choice stayed beneath; its own close button shrinks it away.
    press(device, SettingSubPopup::kCloseButtonTag);
    frames.tick();
    // After a single frame the dialog is still shrinking and remains on its parent; only settle()
    // lets it finish and leave.
    EXPECT_EQ(device->getOpenState(), LayerExtension::Closing);
    settle();
    EXPECT_TRUE(dialogs(root).empty());
}

TEST_F(MigrationPopupsTest, TheSignInDialogSignsInOnlyFromItsButton) {
    // Reads the count afresh at each call, so the same expression serves before and after the
    // press.
    const auto signIns = [&] { return host->getCalls("googleSignIn").size(); };
    auto* closed = push(CenterSignInPopup::create(root, "Sign in"));
    press(closed, SettingSubPopup::kCloseButtonTag);
    settle();
    // Closing must not start a sign-in. The two dialogs share one count, so the 1 further down
    // belongs to the second alone.
    EXPECT_EQ(signIns(), 0u);
    EXPECT_EQ(closed->getParent(), nullptr);
    auto* signing = push(CenterSignInPopup::create(root, "Sign in"));
    press(signing, CenterSignInPopup::kSignInTag);
    settle();
    EXPECT_EQ(signIns(), 1u);
    EXPECT_EQ(signing->getParent(), nullptr);
}

TEST_F(MigrationPopupsTest, TheMigrationCodeRequestAndItsReplies) {
    auto* transfer = push(MigrationChooseOSTransferStatePopup::create(root, "Link device"));
    // The five replies lack "Data", lack "RemainingTime", lack "Code", have a text in place of the
    // object, or have a number as the code. Each says "OK", so it is the content that has to be
    // checked before a code is shown.
    for (const char* malformed :
         {R"({"msg":"OK"})", R"({"msg":"OK","Data":{"Code":"K9"}})",
          R"({"msg":"OK","Data":{"RemainingTime":60}})", R"({"msg":"OK","Data":"K9"})",
          R"({"msg":"OK","Data":{"Code":7,"RemainingTime":60}})"}) {
        // Pressing again in each round also shows that a bad reply leaves the button usable and
        // the request can be repeated.
        press(transfer, MigrationChooseOSTransferStatePopup::kCodeTag);
        EXPECT_EQ(
            takeRequests(),
            std::vector<std::string>{
                R"(/user/migration/code {"Token":"token-1","DeviceId":"device-B","Type":3})"});
        answer(200, malformed);
        settle();
        // The choice stays open and no second dialog joins it.
        EXPECT_EQ(transfer->getParent(), root) << malformed;
        EXPECT_EQ(dialogs(root).size(), 1u) << malformed;
    }
    press(transfer, MigrationChooseOSTransferStatePopup::kCodeTag);
    answer(200, R"({"msg":"OK","Data":{"Code":"K9-22","RemainingTime":600}})");
    settle();
    // Only a complete reply makes the code dialog take the place of the transfer choice.
    EXPECT_EQ(transfer->getParent(), nullptr);
    auto* shown = top<ShowMigrationCodePopup>(root);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCode(), "K9-22");
    EXPECT_EQ(shown->getTitle(), "Link device");
    // Its back button returns to a fresh transfer choice.
    press(shown, SettingSubPopup::kBackButtonTag);
    settle();
    EXPECT_EQ(dialogs(root),
              std::vector<std::string>{"MigrationChooseOSTransferStatePopup Link device"});
}

TEST_F(MigrationPopupsTest, TheCountDownChangesOnceASecondAndHidesAtZero) {
    // The popup is pushed without running a frame, so the updates below are the only time that
    // passes for it.
    auto* popup = ShowMigrationCodePopup::create(root, "Link device", "K9", 3725);
    ASSERT_NE(popup, nullptr);
    held.emplace_back(popup);
    root->pushPopup(popup);
    // Four steps of 0.25 make exactly 1 second, which is not yet enough to change the text.
    for (int frame = 1; frame <= 4; ++frame) {
        popup->update(0.25f);
        EXPECT_EQ(popup->getRemainingLabel()->getString(), "  ") << "frame " << frame;
    }
    // The fifth step brings the time to 1.25 seconds. Of 3725 seconds 3723.75 are left, and the
    // whole 3723 are 3600 + 2 * 60 + 3, hence 1h 2m 3s.
    popup->update(0.25f);
    EXPECT_EQ(popup->getRemainingLabel()->getString(), " Valid for 1h 2m 3s  ");

    auto* ended = ShowMigrationCodePopup::create(root, "Link device", "K9", 0);
    ASSERT_NE(ended, nullptr);
    held.emplace_back(ended);
    // With no time left the first update hides the label at once, without waiting for a second to
    // pass, and leaves its text as it was.
    ended->update(0.25f);
    EXPECT_FALSE(ended->getRemainingLabel()->isVisible());
    EXPECT_EQ(ended->getRemainingLabel()->getString(), "  ");
}

TEST_F(MigrationPopupsTest, TheCodeEntryWarnsFirstThenSendsAndLogsOutOnce) {
    auto* popup = push(EnterMigrationCodePopup::create(root, "Link device"));
    ASSERT_NE(popup->getInputBox(), nullptr) << "made at once";
    // One character is too short and is refused before the warning; the two of "K9" are accepted.
    popup->getInputBox()->setText("K");
    press(popup, EnterMigrationCodePopup::kOkTag);
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"error The text is not valid"});
    EXPECT_EQ(popup->getChildByTag(EnterMigrationCodePopup::kWarningTag), nullptr);

    popup->getInputBox()->setText("K9");
    press(popup, EnterMigrationCodePopup::kOkTag);
    ASSERT_NE(popup->getChildByTag(EnterMigrationCodePopup::kWarningTag), nullptr);
    // While the warning is up, closing takes away only the warning. The entry stays open with its
    // text, so OK can be pressed again below without typing.
    popup->closePopupCallback(nullptr);
    EXPECT_EQ(popup->getChildByTag(EnterMigrationCodePopup::kWarningTag), nullptr);
    EXPECT_TRUE(takeRequests().empty());

    press(popup, EnterMigrationCodePopup::kOkTag);
    // The warning's confirmation is called directly. It removes the warning and only then is the
    // request sent.
    popup->enterCodeConfirmed(nullptr);
    EXPECT_EQ(popup->getChildByTag(EnterMigrationCodePopup::kWarningTag), nullptr);
    EXPECT_EQ(takeRequests(),
              std::vector<std::string>{
                  R"(/user/migration/enter {"Code":"K9","DeviceId":"device-B","Platform":128})"});
    answer(500, "{}");
    EXPECT_EQ(logouts, 0) << "a failure keeps the popup for another try";
    EXPECT_EQ(popup->getParent(), root);
    // Drops the failure's toast, so the check after the second try sees the success message alone.
    takeToasts();
    // Confirms again without a new warning, which shows that the failed request no longer blocks
    // sending.
    popup->enterCodeConfirmed(nullptr);
    takeRequests();
    answer(200, kMigrationPopupsOk);
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"message Your account was moved"});
    EXPECT_EQ(logouts, 1);
}

// The three dialogs share their input and confirm handling but differ in path and key. The
// spelling counts: "email" in one body and "Email" in another.
TEST_F(MigrationPopupsTest, EachMailPopupSendsItsOwnKeys) {
    struct Case {
        // A function and not a finished popup, so each dialog is made in its own round, when the
        // previous one is gone.
        std::function<MailCodePopup*()> make;
        const char* text;
        const char* request;
    } cases[] = {
        {[this] { return IrEnterMailPopup::create(root, "Your e-mail"); }, "a@b.c",
         R"(/user/verification/send {"email":"a@b.c"})"},
        {[this] { return IrEnterConfirmMailPopup::create(root, "Confirm e-mail"); }, "1234",
         R"(/user/verification/email {"code":"1234"})"},
        {[this] { return IrMigrationEnterMailPopup::create(root, "Get a code"); }, "a@b.c",
         R"(/user/migration/mailcode {"Email":"a@b.c"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        auto* popup = push(c.make());
        ASSERT_NE(popup->getInputBox(), nullptr);
        // A single character is refused by all three, whether they expect an address or a code,
        // and nothing is sent.
        popup->getInputBox()->setText("x");
        popup->onConfirmClick();
        EXPECT_EQ(takeToasts(), std::vector<std::string>{"error The text is not valid"});
        EXPECT_TRUE(takeRequests().empty());
        popup->getInputBox()->setText(c.text);
        popup->onConfirmClick();
        EXPECT_EQ(takeRequests(), std::vector<std::string>{c.request});
        answer(500, "{}");
        takeToasts();
        EXPECT_EQ(popup->getParent(), root) << "a failure keeps the popup";
        // Removed by hand because the failure left it open; otherwise it would lie beneath the
        // next case's dialog.
        popup->removeFromParent();
        frames.tick();
    }
}

TEST_F(MigrationPopupsTest, TheMailChainRunsThroughALiveSettingsScreen) {
    // Replaces the setting made in SetUp(): root is now a new layer and the options are those of
    // flavour 1, where the account button opens the mail dialog.
    start("iran");
    const engine::RefPtr<SettingsScene> settings = SettingsScene::create();
    ASSERT_NE(settings, nullptr);
    root->pushPopup(settings.get());
    settle();
    settings->buttonTouchCallback(settings->getAccountButton(), kMigrationPopupsEnded);
    settle();
    // Searched on the settings screen, since the chain opens its dialogs there and not on root.
    auto* mail = top<IrEnterMailPopup>(settings.get());
    ASSERT_NE(mail, nullptr);
    mail->getInputBox()->setText("a@b.c");
    mail->onConfirmClick();
    answer(200, kMigrationPopupsOk);
    settle();
    // The mail dialog is gone and the code dialog stands in its place, so each success leaves one
    // dialog on the screen.
    EXPECT_EQ(dialogs(settings.get()),
              std::vector<std::string>{"IrEnterConfirmMailPopup Confirm e-mail"});
    auto* confirm = top<IrEnterConfirmMailPopup>(settings.get());
    confirm->getInputBox()->setText("1234");
    confirm->onConfirmClick();
    answer(200, kMigrationPopupsOk);
    settle();
    EXPECT_EQ(MigrationSystem::getInstance()->confirmationStatus, 1);
    EXPECT_EQ(dialogs(settings.get()),
              std::vector<std::string>{"IrConfirmMailDonePopup Congratulations"});
    // The screen beneath changes its label while the last dialog is still open, without being
    // opened anew.
    EXPECT_EQ(settings->getAccountStatusLabel()->getString(), " Confirmed ");
    // The list is not cleared by start(), so these are the only two events since SetUp(), in this
    // order.
    EXPECT_EQ(settingEvents, (std::vector<int>{3, 4}));
}

TEST_F(MigrationPopupsTest, TheDonePopupShowsThePrizeOnlyWhenThereIsOne) {
    for (const int prize : {0, 20}) {
        // The prize pair of the base info: e-mail first.
        rapidjson::Document baseInfo = fixture("base_info_config.json");
        // Values added to the pair and to the document use the document's allocator, so their
        // memory lives as long as the document does.
        rapidjson::Value pair(rapidjson::kArrayType);
        pair.PushBack(prize, baseInfo.GetAllocator()).PushBack(50, baseInfo.GetAllocator());
        // AddMember() does not replace a member of the same name. Without the removal there would
        // be two, and a lookup would find the old one.
        if (baseInfo["config"].HasMember("VerificationPrize")) {
            baseInfo["config"].RemoveMember("VerificationPrize");
        }
        baseInfo["config"].AddMember("VerificationPrize", pair, baseInfo.GetAllocator());
        // The options have to be read again before the dialog is made, as it takes the prize from
        // them.
        ASSERT_TRUE(GameOptions::getInstance()->initServerConfig(baseInfo));
        ASSERT_EQ(GameOptions::getInstance()->getServerOptions().verificationPrize[0], prize);
        auto* done = push(IrConfirmMailDonePopup::create(root, "Congratulations"));
        const engine::Size panel = done->getPanel()->getContentSize();
        engine::Node* field =
            engine::NodeQuery::findByName(done, SettingSubPopup::kRewardFieldName);
        // Without a prize the text sits in the middle of the panel; with one it moves up by 20 to
        // make room for the field. This 20 is a distance and only happens to equal the prize.
        EXPECT_EQ(done->getText()->getPositionY(), panel.height / 2 + (prize < 1 ? 0 : 20))
            << prize;
        EXPECT_EQ(field != nullptr, prize > 0) << prize;
        if (field) {
            // Half the width is rounded down, so a panel 301 wide would put the field at 150.
            EXPECT_EQ(field->getPosition(), engine::Vec2(std::floor(panel.width / 2), 101));
        }
        done->removeFromParent();
        frames.tick();
    }
}

}  // namespace
