// The sliding panel, the table button and the list that adds at the top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/instant_actions.h"
#include "engine/ui/table_view.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/table_button.h"
#include "support/engine_fixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using Galdora::CustomListView;
using Galdora::LayoutPanel;
using Galdora::TableButton;

class UiKitTest : public testing_support::EngineTest {
  protected:
    // Makes a panel of 200 x 100 with tag 9 and adds it to the scene, which lets its movements run
    // with the frames. Both callbacks write to log, so a test can check which ones fired and in
    // what order.
    LayoutPanel* panel(int closeType, bool startOpen) {
        auto* p = LayoutPanel::create(
            9, Size(200, 100), Vec2(0, 50),
            [this](int tag) { log.push_back("open" + std::to_string(tag)); },
            [this](int tag) { log.push_back("close" + std::to_string(tag)); }, closeType, 0.4f,
            startOpen, 4);
        scene->addChild(p);
        return p;
    }
    // One entry for each callback, made of its kind and the panel's tag, such as "open9".
    std::vector<std::string> log;
};

TEST_F(UiKitTest, PanelRestsAndOpensAtTheEdgePositions) {
    struct Case {
        int closeType;
        Vec2 closed;
        Vec2 open;
    };
    // Visible size 480 x 270.
    for (const Case& c : {Case{0, {-104, 50}, {100, 50}}, Case{1, {584, 50}, {380, 50}},
                          Case{2, {0, 324}, {0, 220}}, Case{3, {0, -54}, {0, 50}}}) {
        LayoutPanel* p = panel(c.closeType, false);
        EXPECT_EQ(p->getLayoutPosition(), c.closed) << c.closeType;
        EXPECT_EQ(p->getOpenPosition(), c.open) << c.closeType;
    }
}

TEST_F(UiKitTest, PanelMovesThroughItsStatesAndCallsBackWithItsTag) {
    LayoutPanel* p = panel(0, false);
    p->openThis(false);
    // The status changes within the call, before any frame has run, which is how the calls made
    // during the movement can be turned away.
    EXPECT_EQ(p->getPopupStatus(), Galdora::POPUP_STATUS_MOVING);
    frames.runSeconds(0.2f);
    p->openThis(false);  // moving: ignored
    p->closeThis(false);
    // 0.2 + 0.3 = 0.5 s outlasts the 0.4 given to the panel. The single "open9" below shows that
    // neither call in between started a movement.
    frames.runSeconds(0.3f);
    EXPECT_EQ(p->getPopupStatus(), Galdora::POPUP_STATUS_OPEN);
    EXPECT_EQ(p->getLayoutPosition(), Vec2(100, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"open9"}));

    // No frame runs from here to the log check, so the panel must close and report "close9" inside
    // the call itself.
    p->closeThisNow();
    p->closeThisNow();  // already closed: nothing
    int ran = 0;
    p->closeThisCallFunc(false, engine::CallFunc::create([&] { ++ran; }));
    EXPECT_EQ(ran, 1) << "not allowed: the action runs at once";
    EXPECT_EQ(p->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    EXPECT_EQ(log, (std::vector<std::string>{"open9", "close9"}));

    p->openThisCallFunc(false, engine::CallFunc::create([&] { ++ran; }));
    frames.runSeconds(0.2f);
    p->closeThis(true);  // forced during the movement: a second movement from where it stands
    frames.runSeconds(0.5f);
    EXPECT_EQ(p->getPopupStatus(), Galdora::POPUP_STATUS_CLOSED);
    // The forced close starts partway along but still ends at the usual closed position.
    EXPECT_EQ(p->getLayoutPosition(), Vec2(-104, 50));

    for (int i = 0; i < 3; ++i) {
        p->addChildToLayout(engine::Node::create());
    }
    const auto& children = p->getLayout()->getChildren();
    // Children get their z order by turn of adding, counted from 0, so the third has 2.
    EXPECT_EQ(children.back()->getLocalZOrder(), 2);
}

// A table of 100 rows of 40 points, each holding a table button.
struct ButtonRows : engine::ui::TableViewDataSource {
    long numberOfCellsInTableView(engine::ui::TableView*) override { return 100; }
    Size tableCellSizeForIndex(engine::ui::TableView*, long) override { return Size(200, 40); }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override {
        // A null cell means there is none to reuse, and only then are a cell and its button made.
        // A reused cell keeps its old button and callback.
        auto* cell = table->dequeueCell();
        if (!cell) {
            cell = engine::ui::TableViewCell::create();
            auto* button = TableButton::create(
                "row.png", [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                    if (type == engine::ui::Widget::TouchEventType::ENDED) {
                        clicked.push_back(static_cast<engine::Node*>(sender)->getTag());
                    }
                });
            button->setPosition(100, 20);
            cell->addChild(button, 0, "button");
        }
        // Set on every pass, new cell or reused, because the click callback reports the tag.
        // Skipping it for a reused cell would report the row it showed before.
        cell->getChildByName("button")->setTag(static_cast<int>(idx));
        return cell;
    }
    std::vector<int> clicked;
};

TEST_F(UiKitTest, TableButtonClicksUnderTwentyPointsAndLetsTheTableScroll) {
    // Must come before the table loads its cells: TableButton::create() gives null for an unknown
    // frame, and the data source uses the button without checking.
    engine::SpriteFrameCache::getInstance()->registerFrame("row.png", Size(200, 40));
    ButtonRows rows;
    auto* table = engine::ui::TableView::create(&rows, Size(200, 120));
    // Without bouncing, the offset can be compared directly with the distance dragged.
    table->setBounceEnabled(false);
    scene->addChild(table);
    table->reloadData();
    const float top = table->getContentOffset().y;

    input.drag(Vec2(100, 100), Vec2(100, 100 + 19.9f));  // row 0 sits at y 80..120
    EXPECT_EQ(rows.clicked, (std::vector<int>{0}));
    const float afterShortDrag = table->getContentOffset().y;
    EXPECT_NEAR(afterShortDrag - top, 19.9f, 1e-3) << "the table scrolled along";

    // The first drag moved row 1 from y 40..80 to 59.9..99.9, so this touch starts on row 1. A
    // click would add 1 to the list, but at 20 points it is cancelled while the table still
    // scrolls the full distance.
    input.drag(Vec2(100, 60), Vec2(100, 80));
    EXPECT_EQ(rows.clicked, (std::vector<int>{0})) << "20 points: cancelled";
    EXPECT_NEAR(table->getContentOffset().y - afterShortDrag, 20, 1e-3);
    EXPECT_EQ(TableButton::create("missing.png", nullptr), nullptr);
}

TEST_F(UiKitTest, CustomListShowsTheNewestFirstWithZOrdersInOrder) {
    auto* list = CustomListView::create();
    list->setContentSize(Size(200, 300));
    auto row = [](int tag) {
        auto* l = engine::ui::Layout::create();
        l->setContentSize(Size(200, 50));
        l->setTag(tag);
        return l;
    };
    for (int i = 1; i <= 3; ++i) {
        list->pushBackCustomItem2(row(i));
    }
    // Plain addChild() must also enter the row as an item at the top, giving the order 4, 3, 2, 1.
    list->addChild(row(4));
    auto items = list->getItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->getTag(), 4);
    EXPECT_EQ(items[3]->getTag(), 1);
    for (size_t i = 0; i < items.size(); ++i) {
        // Each insertion at the top shifts the others, so z orders have to be renumbered: row 1
        // went in first and ends with 3.
        EXPECT_EQ(items[i]->getLocalZOrder(), static_cast<int>(i));
    }
    // Four rows of 50 need only 200, so the inner height stays at the view's 300. The top row then
    // sits at 300 - 50 = 250.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300)) << "never smaller than the view";
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 250) << "the newest at the top";

    // With the flag off, the next row goes to the end, after row 1.
    list->setIsAddTop(false);
    list->pushBackCustomItem2(row(5));
    EXPECT_EQ(list->getItems().back()->getTag(), 5);
}

}  // namespace
