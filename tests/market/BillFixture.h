#pragma once

#include "app/DesktopDataFolder.h"

#include "app/Database.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"

// The seed's data folder with the catalogue open, the working date set, and a stall to write
// bills for: area 东区, stall A1 of type 面积 with 12 square metres, a lease of 6 months at 300 a
// month, let to 欧'布赖恩 (a quote in the name on purpose). The fee table holds the seven fees
// with prices, the invoice items two services.
class BillFixture : public DesktopDataFolder
{
protected:
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        dorvex::OpenCatalogueTables();
        openApplicationDatabase();
        dorvex::SysParam.WorkDate = QDate(2024, 3, 5);
        app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (1, '东区')"));
        app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG, YZXM, KSRQ, ZYQX) "
                           "VALUES ('东区', 'A1', 'A001', '面积', 12, 300, '欧''布赖恩', '2024-01-01', 6)"));
        app(QStringLiteral("INSERT INTO NM_008 (FYMC, JLDW, DJ) VALUES ('卫生费', '平米', 1.5), "
                           "('暖气费', '平米', 4.5), ('治安费', '月', 10), ('水费', '吨', 3.8), ('电费', '度', 0.7), "
                           "('罚款', '次', 50), ('定额票', '张', 10)"));
        app(QStringLiteral("INSERT INTO NM_011 (FWXM, JLDW) VALUES ('摊位租金', '月'), ('场地管理费', '年')"));
    }

    // One value of the application database.
    QVariant value(const QString& sql)
    {
        auto statement = modules.UserADOConnection.prepare(sql);
        return statement->step() ? statement->value(0) : QVariant();
    }
    qint64 count(const QString& sql) { return value(sql).toLongLong(); }
};
