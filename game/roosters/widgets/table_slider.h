#pragma once

#include "engine/ui/bars.h"
#include "engine/ui/table_view.h"

namespace Galdora {

// A slider beside a table of rows, kept in step with its scrolling: the full slider shows the
// top row. scrollRange is how much taller the rows are than the table (nothing to scroll when
// zero or less); maxPercent is the slider's own maximum.

// Moves the table to where the slider points; only a percentage change of the slider does so.
void scrollTableToSlider(engine::ui::Slider::EventType type, engine::ui::TableView* table,
                         const engine::ui::Slider* slider, float scrollRange, int maxPercent);

// Moves the slider to where the table is scrolled; full when there is nothing to scroll.
void followTableWithSlider(engine::ui::Slider* slider, const engine::ui::TableView* table,
                           float scrollRange, int maxPercent);

}  // namespace Galdora
