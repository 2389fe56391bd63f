/*
 * Turns chart values and labels into the texts that are drawn: numbers with at most two decimals,
 * pie slice shares, labels cut to LongestChartLabel, and axis labels thinned to a maximum and kept
 * distinct by invisible suffixes built from each point's position.
 */
#include "reports/ChartTexts.h"

#include <QSet>
#include <cmath>

namespace dorvex::reports {

namespace {

// Characters that take no room when drawn; a position written with them keeps texts apart.
QString invisibleSuffix(qsizetype position)
{
    // The position is written as base-4 digits, least significant first, one zero-width character
    // each: 5 gives digits[1] then digits[1]. Distinct positions give distinct suffixes.
    static const QChar digits[] = {QChar(0x200B), QChar(0x200C), QChar(0x200D), QChar(0x2060)};
    QString suffix;
    do {
        suffix.append(digits[position % 4]);
        position /= 4;
    } while (position > 0);
    return suffix;
}

} // namespace

QString chartNumber(double value)
{
    QString text = QString::number(value, 'f', 2);
    // Rounds to two places, then drops trailing zeros and a bare point: 3.50 gives "3.5" and 12.00
    // gives "12". A tiny negative that rounds to "-0.00" ends as "-0" and is written "0".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QStringList pieSliceLabels(const ChartValues& values)
{
    double total = 0;
    for (const auto& value : values)
        total += value.value_or(0);
    QStringList labels;
    labels.reserve(qsizetype(values.size()));
    for (const auto& value : values) {
        if (!value) {
            labels.append(QString());
            continue;
        }
        // Empty values count as 0 in the total. A zero total gives 0% for every slice instead of
        // dividing by zero.
        const double percent = total == 0 ? 0 : *value * 100 / total;
        labels.append(QStringLiteral("%1%，共%2").arg(chartNumber(percent), chartNumber(total)));
    }
    return labels;
}

QString shownLabel(const QString& label)
{
    if (label.size() <= LongestChartLabel)
        return label;
    // Keeps 39 characters plus the ellipsis, 40 in all. A high surrogate at the cut is dropped so
    // a pair is never split, leaving 38 plus the ellipsis.
    QString cut = label.left(LongestChartLabel - 1);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString pieLegendText(const QString& label, double value)
{
    return label.isEmpty() ? chartNumber(value)
                           : QStringLiteral("%1 %2").arg(shownLabel(label), chartNumber(value));
}

std::vector<AxisLabel> axisLabels(const QStringList& labels, int maxShown)
{
    // The step rounds up: 95 labels with maxShown 10 give step 10, so points 0, 10, … 90 show.
    const qsizetype step =
        maxShown > 0 && labels.size() > maxShown ? (labels.size() + maxShown - 1) / maxShown : 1;
    std::vector<AxisLabel> shown;
    QSet<QString> seen;
    for (qsizetype point = 0; point < labels.size(); point += step) {
        QString text = shownLabel(labels[point]);
        // An empty label is skipped but still uses up its step, so the next shown point stays on
        // the same stride.
        if (text.isEmpty())
            continue;
        if (seen.contains(text))
            text += invisibleSuffix(point);
        seen.insert(text);
        shown.push_back({int(point), text});
    }
    return shown;
}

} // namespace dorvex::reports
