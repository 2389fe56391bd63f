#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Qt's own dialogs speak Chinese: their texts come through the translations the application
// loads when it starts (every test program runs inside it).
TEST(Application, QtsOwnDialogsSpeakChinese)
{
    const struct
    {
        const char* context;
        const char* source;
        QString chinese;
    } cases[] = {
        {"QPlatformTheme", "Cancel", QStringLiteral("取消")},
        {"QFileDialog", "Open", QStringLiteral("打开")},
        {"QPrintDialog", "Print", QStringLiteral("打印")},
        {"QPrintPreviewDialog", "Print Preview", QStringLiteral("打印预览")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), c.chinese);
    }
}
