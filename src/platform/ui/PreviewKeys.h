#pragma once

#include <Qt>
#include <functional>

class QWidget;

namespace dorvex::ui {

// The keys of a print preview for a clerk without a mouse: Tab reaches every tool bar button
// (print, PDF, zoom, close), and PgDn, PgUp, Home and End turn the pages wherever the focus is in
// the window (the page area would only scroll). `turn` is given the key.
void givePreviewKeys(QWidget& preview, std::function<void(Qt::Key)> turn);

} // namespace dorvex::ui
