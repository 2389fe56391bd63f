#pragma once

namespace dorvex::ui {

// The windows name the fonts "宋体" and "黑体"; here they are AR PL UMing CN and WenQuanYi Zen
// Hei, with Noto Serif and Sans CJK SC where those are missing. Called once at application start
// (the Application does it).
void applyFontSubstitutions();

} // namespace dorvex::ui
