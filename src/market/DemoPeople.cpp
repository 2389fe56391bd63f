/*
 * Makes up demo traders from a caller's random generator and the day the data is built for. Names,
 * addresses and phone numbers come from fixed word lists and random digits. The identity number is
 * built from a region code, the birth date and a sequence number, then closed with a weighted
 * check digit. All values come from the one generator in a fixed order of draws, so adding,
 * removing or reordering a draw changes every person made after it.
 */
#include "market/DemoPeople.h"

#include <QStringList>
#include <array>

namespace dorvex::market {

namespace {

// Built once, on the first call, by splitting on single spaces; two-character surnames are single
// entries.
const QStringList& surnames()
{
    static const QStringList list = QStringLiteral("王 李 张 刘 陈 杨 赵 黄 周 吴 徐 孙 胡 朱 高 林 何 郭 马 "
                                                   "罗 梁 宋 郑 谢 韩 唐 冯 于 董 程 曹 袁 邓 许 "
                                                   "傅 沈 曾 彭 吕 苏 卢 蒋 蔡 贾 丁 魏 薛 叶 余 潘 杜 戴 夏 "
                                                   "钟 汪 田 任 姜 范 方 石 姚 谭 廖 邹 熊 金 陆 "
                                                   "郝 孔 白 崔 康 毛 邱 秦 江 史 顾 侯 邵 孟 龙 段 雷 钱 汤 "
                                                   "尹 黎 易 常 武 乔 贺 赖 龚 文 欧阳 司马")
                                        .split(QLatin1Char(' '));
    return list;
}

const QStringList& givenNames(bool male)
{
    static const QStringList men =
        QStringLiteral(
            "建国 志强 国平 建华 海涛 明 伟 军 勇 磊 洋 斌 刚 强 建军 文斌 志明 永生 德胜 春生 宏伟 国庆 "
            "卫东 振华 金龙 长青 富贵 玉山 世杰 小虎")
            .split(QLatin1Char(' '));
    static const QStringList women =
        QStringLiteral(
            "秀英 桂英 丽 敏 静 芳 艳 娟 霞 玉兰 秀兰 淑珍 丽华 红梅 春燕 晓燕 美玲 桂芳 凤英 雪梅 海燕 "
            "翠花 金凤 小红 慧敏")
            .split(QLatin1Char(' '));
    return male ? men : women;
}

const QStringList& streets()
{
    static const QStringList list =
        QStringLiteral(
            "解放路 人民路 建设街 和平里 胜利街 新华路 光明巷 文化路 朝阳街 幸福里 东风路 南关街 北环路 "
            "滨河路 火车站街")
            .split(QLatin1Char(' '));
    return list;
}

const QStringList& villages()
{
    static const QStringList list =
        QStringLiteral("城东乡李家村 城西乡王庄 河湾镇张家堡 柳林乡马家湾 红山镇新民村")
            .split(QLatin1Char(' '));
    return list;
}

// Counties of the region the market draws its traders from, with a few from further away.
constexpr std::array regionCodes{"620102", "620103", "620104", "620105", "620121",
                                 "620122", "622901", "410105", "330106", "350203"};

// Draws an index below the list's size, so each entry is equally likely; serves both QStringList
// and std::array.
template <typename List>
const auto& pick(QRandomGenerator& random, const List& list)
{
    return list[random.bounded(static_cast<int>(std::size(list)))];
}

QString digits(QRandomGenerator& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.bounded(10));
    return text;
}

// The sequence number runs from 0 to 899, padded to three digits: 37 × 2 + 1 + 300 gives 375 for a
// man. Region, birth date and sequence make 6 + 8 + 3 = 17 digits before the check character.
QString makeIdNumber(QRandomGenerator& random, const QDate& birthday, bool male)
{
    // The sequence number is odd for men and even for women.
    const int sequence = random.bounded(50) * 2 + (male ? 1 : 0) + random.bounded(9) * 100;
    const QString first17 = QString::fromLatin1(pick(random, regionCodes)) +
                            birthday.toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
    return first17 + idNumberCheckDigit(first17);
}

// Counts whole years: born 1990-06-15, on 2024-03-01 the years differ by 34, but the birthday is
// still ahead, so the age is 33.
int ageOn(const QDate& birthday, const QDate& day)
{
    const int years = day.year() - birthday.year();
    return day < birthday.addYears(years) ? years - 1 : years;
}

// One address in five is a village with house number 1 to 89. The rest get a street number 1 to
// 259, and half of those add a unit 1 to 6 and a room made of floor, "0" and door, such as 302.
QString makeAddress(QRandomGenerator& random)
{
    if (random.bounded(5) == 0)
        return pick(random, villages()) + QString::number(random.bounded(1, 90)) + QStringLiteral("号");
    QString address =
        pick(random, streets()) + QString::number(random.bounded(1, 260)) + QStringLiteral("号");
    if (random.bounded(2) == 0)
        address += QString::number(random.bounded(1, 7)) + QStringLiteral("单元") +
                   QString::number(random.bounded(1, 7)) + QStringLiteral("0") +
                   QString::number(random.bounded(1, 5)) + QStringLiteral("室");
    return address;
}

// One number in six is a landline: the prefix, a digit 2 to 8, then six digits. The rest are a
// three-digit mobile prefix and eight digits, eleven in all.
QString makePhone(QRandomGenerator& random)
{
    if (random.bounded(6) == 0)
        return QStringLiteral("0931-") + QString::number(random.bounded(2, 9)) + digits(random, 6);
    static constexpr std::array prefixes{"138", "139", "137", "136", "135",
                                         "159", "158", "186", "189", "133"};
    return QString::fromLatin1(pick(random, prefixes)) + digits(random, 8);
}

} // namespace

// Takes the weighted sum of the 17 digits modulo 11 as an index into the check characters; the
// text must hold at least 17 digits. Seventeen ones sum to the weights' total, 100, remainder 1,
// which gives '0'.
QChar idNumberCheckDigit(const QString& first17Digits)
{
    static constexpr std::array weights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17Digits.at(i).digitValue() * weights[i];
    return QLatin1Char(checks[sum % 11]);
}

DemoPerson makeDemoPerson(QRandomGenerator& random, const QDate& today)
{
    const bool male = random.bounded(100) < 58;
    DemoPerson person;
    person.name = pick(random, surnames()) + pick(random, givenNames(male));
    person.sex = male ? QStringLiteral("男") : QStringLiteral("女");
    // Goes back 22 to 63 years and up to 364 more days, so ageOn gives 22 to 63.
    const QDate birthday = today.addYears(-random.bounded(22, 64)).addDays(-random.bounded(365));
    person.age = ageOn(birthday, today);
    person.idNumber = makeIdNumber(random, birthday, male);
    person.address = makeAddress(random);
    person.phone = makePhone(random);
    return person;
}

} // namespace dorvex::market
