// Every widget reports its type and state in the node-tree dump.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/testing/node_query.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/menu.h"
#include "engine/ui/page_view.h"
#include "engine/ui/table_view.h"
#include "engine/ui/web_view.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine::ui;
using engine::Node;

// Checks a table of widgets against the text that the node-tree dump prints for them. Each case
// holds a factory and a fragment; the single test body calls the factory, puts the widget in the
// scene, dumps the whole scene and searches the text. The factories are stored uncalled because
// the table is built before SetUp has registered the picture frame that many of them use. Covering
// another widget takes one more case and no new test body.
struct DumpCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<Node*()> make;
    const char* expected;  // a fragment of the widget's dump line
};

class WidgetDumpTest : public testing_support::EngineTest,
                       public ::testing::WithParamInterface<DumpCase> {
  protected:
    // The base set-up has to be called by hand, since this override replaces it. The 10 x 10 frame
    // registered after it is the source of each size=(10,10) below.
    void SetUp() override {
        EngineTest::SetUp();
        engine::SpriteFrameCache::getInstance()->registerFrame("f.png", engine::Size(10, 10));
    }
};

TEST_P(WidgetDumpTest, DumpShowsTypeAndState) {
    Node* node = GetParam().make();
    // Stops here if the factory failed, before the null node reaches addChild().
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    const std::string dump = engine::NodeQuery::dumpTree(scene);
    // A search rather than a comparison, because the dump also has lines for the scene and for
    // other nodes. The full dump is printed on failure.
    EXPECT_NE(dump.find(GetParam().expected), std::string::npos) << dump;
}

// With zero rows there is no index to ask for, so the null cell is never handed out. The row size
// is left to the base class.
struct NoRows : TableViewDataSource {
    long numberOfCellsInTableView(TableView*) override { return 0; }
    TableViewCell* tableCellAtIndex(TableView*, long) override { return nullptr; }
};
// Lives at namespace scope so that a lambda without captures can use it, and so that it outlasts
// the table that is given its address.
NoRows gNoRows;

// A fragment that starts with the type also pins the position, size and order of the fields;
// shorter ones check a single piece of state and leave the rest of the line free to change.
INSTANTIATE_TEST_SUITE_P(
    AllWidgets, WidgetDumpTest,
    ::testing::Values(
        DumpCase{"Button",
                 [] {
                     auto* b = Button::create("f.png", "", "", TextureResType::PLIST);
                     // One call shows up twice in the line, as enabled=false and as look=disabled.
                     b->setEnabled(false);
                     // Printed as #7 after the type. The other cases set no tag, and their lines
                     // go from the type straight to pos=.
                     b->setTag(7);
                     return b;
                 },
                 "Button #7 pos=(0,0) size=(10,10) enabled=false touch=swallow look=disabled"},
        DumpCase{"LoadingBar",
                 [] {
                     auto* b = LoadingBar::create("f.png", TextureResType::PLIST);
                     // Above the range on purpose: the dump must show the clamped 100.
                     b->setPercent(110);
                     return b;
                 },
                 "LoadingBar pos=(0,0) size=(10,10) percent=100"},
        DumpCase{"Slider",
                 [] {
                     auto* s = Slider::create();
                     // The maximum goes in before the value, because a value is capped at the
                     // maximum in force. The dump prints both, 250/1000, not a share of 100.
                     s->setMaxPercent(1000);
                     s->setPercent(250);
                     return s;
                 },
                 "percent=250/1000"},
        DumpCase{"EditBox",
                 [] {
                     auto* e = EditBox::create(engine::Size(50, 20));
                     e->setText("abc");
                     // Three characters appear as three stars, so the dump gives away the length
                     // but not the text.
                     e->setInputFlag(EditBox::InputFlag::PASSWORD);
                     return e;
                 },
                 "EditBox pos=(0,0) size=(50,20) touch=swallow text=***"},
        DumpCase{"CheckBox",
                 [] {
                     auto* c = CheckBox::create("f.png", "", TextureResType::PLIST);
                     c->setSelected(true);
                     return c;
                 },
                 "selected=true"},
        DumpCase{"ListView",
                 [] {
                     auto* l = ListView::create();
                     l->setContentSize(engine::Size(100, 100));
                     // A layout with no size still counts as an item. The inner size stays at the
                     // view's 100 x 100, which leaves an offset of 100 - 100 = 0.
                     l->pushBackCustomItem(Layout::create());
                     return l;
                 },
                 "direction=vertical inner=(100,100) offset=(0,0) items=1"},
        DumpCase{"TableView", [] { return TableView::create(&gNoRows, engine::Size(50, 50)); },
                 "TableView pos=(0,0) size=(50,50)"},
        DumpCase{"PageView", [] { return PageView::create(); }, "page=0"},
        DumpCase{"Text", [] { return Text::create("hello", "", 10); }, "text=hello"},
        DumpCase{"ImageView", [] { return ImageView::create("f.png", TextureResType::PLIST); },
                 "image=f.png"},
        DumpCase{"WebView",
                 [] {
                     auto* w = WebView::create();
                     // The address is in the dump as soon as it is requested; the case never
                     // reports the page as loaded.
                     w->loadURL("https://example.org");
                     return w;
                 },
                 "url=https://example.org"},
        DumpCase{"Menu",
                 [] {
                     auto* item = MenuItemImage::create("f.png", "", nullptr);
                     item->setEnabled(false);
                     // The menu is returned, but the expected fragment is the line of its child
                     // item, which is found because the whole tree is dumped.
                     return Menu::create(item);
                 },
                 "MenuItemImage pos=(0,0) size=(10,10) enabled=false"},
        DumpCase{"ProgressTimer",
                 [] {
                     auto* p =
                         ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("f.png"));
                     // Both the chosen type and the percentage have to appear, the type in lower
                     // case.
                     p->setType(ProgressTimer::Type::BAR);
                     p->setPercentage(42);
                     return p;
                 },
                 "type=bar percent=42"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
