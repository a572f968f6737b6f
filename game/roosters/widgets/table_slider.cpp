/*
 * Converts between a slider's percentage and a table's vertical offset, which runs from
 * -scrollRange at the top row to 0 at the bottom.
 */
#include "game/roosters/widgets/table_slider.h"

namespace Galdora {

void scrollTableToSlider(engine::ui::Slider::EventType type, engine::ui::TableView* table,
                         const engine::ui::Slider* slider, float scrollRange, int maxPercent) {
    if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || !table || !slider ||
        scrollRange <= 0) {
        return;
    }
    const float share = static_cast<float>(slider->getPercent()) / maxPercent;
    const engine::Vec2 offset = table->getContentOffset();
    // A range of 400 with the slider at 75 of 100 gives -400 * 0.25 = -100.
    table->setContentOffset(engine::Vec2(offset.x, -scrollRange * (1 - share)));
}

void followTableWithSlider(engine::ui::Slider* slider, const engine::ui::TableView* table,
                           float scrollRange, int maxPercent) {
    if (!slider || !table) {
        return;
    }
    if (scrollRange <= 0) {
        slider->setPercent(maxPercent);
        return;
    }
    // The reverse: -100 / 400 + 1 = 0.75, so 75 of 100.
    const float share = table->getContentOffset().y / scrollRange + 1;
    slider->setPercent(static_cast<int>(share * maxPercent));
}

}  // namespace Galdora
