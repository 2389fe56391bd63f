#pragma once

#include "app/DesktopDataFolder.h"

#include "app/Database.h"
#include "app/ManageMode.h"
#include "dictionary/Catalogue.h"
#include "market/StallNumber.h"
#include "market/forms/MarketForm.h"

#include <QFile>
#include <QListWidget>
#include <optional>

// The seed's market with sixteen industries, two areas (one whose name needs quoting) and no
// stalls yet; the expiry picture beside the program; the map opened for stall management.
class StallMapFixture : public DesktopDataFolder
{
protected:
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        dorvex::OpenCatalogueTables();
        openApplicationDatabase();
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/icons/Message.BMP"),
                                program.path() + QStringLiteral("Message.BMP")));
        app(QStringLiteral("DELETE FROM NM_001"));
        app(QStringLiteral("DELETE FROM NM_004"));
        app(QStringLiteral("DELETE FROM NM_007"));
        for (int number = 1; number <= 16; ++number)
            app(QStringLiteral("INSERT INTO NM_004 (XH, MC) VALUES (?, ?)"), {number, industry(number)});
        app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (2, ?), (1, ?)"), {Quoted, Plain});
        dorvex::ManageMode = dorvex::ManageModeType::Stalls;
    }

    void TearDown() override
    {
        dorvex::ManageMode = dorvex::ManageModeType::None;
        dorvex::SetStallBillWindow({});
        DesktopDataFolder::TearDown();
    }

    static QString industry(int number) { return QStringLiteral("行业%1").arg(number); }

    // A stall; with an owner it trades in the industry of the number and its lease ends the given
    // days from today (no end date when none).
    void addStall(const QString& area, const QString& number, const QString& owner = {},
                  int industryNumber = 0, std::optional<int> daysLeft = 100)
    {
        const bool let = !owner.isEmpty();
        app(QStringLiteral(
                "INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, YZJG, YZXM, CSHY, HYXH, KSRQ, ZYQX, JSRQ) "
                "VALUES (?, ?, ?, '单摊', 200, ?, ?, ?, ?, ?, ?)"),
            {area, number, dorvex::market::stallSortKey(number), let ? QVariant(owner) : QVariant(),
             let && industryNumber > 0 ? QVariant(industry(industryNumber)) : QVariant(),
             let ? QVariant(industryNumber) : QVariant(), let ? QVariant(today.addMonths(-1)) : QVariant(),
             let ? QVariant(1) : QVariant(),
             let && daysLeft ? QVariant(today.addDays(*daysLeft)) : QVariant()});
    }

    QVariant stallValue(const QString& area, const QString& number, const QString& column)
    {
        auto row = modules.UserADOConnection.prepare(
            QStringLiteral("SELECT %1 FROM NM_001 WHERE SSGQ=? AND TWBH=?").arg(column));
        row->bind(1, area);
        row->bind(2, number);
        return row->step() ? row->value(0) : QVariant(QStringLiteral("<no row>"));
    }

    // Opens the area of the list by its name as a double-click does.
    void openArea(dorvex::TMarketForm& form, const QString& area)
    {
        const auto found = form.AreaList->findItems(area, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.AreaList->setCurrentItem(found.first());
        form.AreaListDblClick();
    }

    const QString Plain = QStringLiteral("一区");
    const QString Quoted = QStringLiteral("欧'市场");
    const QDate today = QDate::currentDate();
};
