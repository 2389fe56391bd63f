-- The system database: users, the catalogue of data sets, reports and bills, and paper types.
-- Statements end with ";" at the end of a line.

CREATE TABLE Users (
  UserName VARCHAR(20),
  PassWord VARCHAR(20),
  UserType VARCHAR(10)
);
-- Login finds a user by name: two clerks adding the same name at once must not both succeed.
CREATE UNIQUE INDEX Users_UserName ON Users (UserName);

-- Demo users, one per level; passwords compare without regard to case.
INSERT INTO Users (UserName, PassWord, UserType) VALUES ('管理员', 'admin', '管理员级');
INSERT INTO Users (UserName, PassWord, UserType) VALUES ('操作员', 'oper', '操作员级');
INSERT INTO Users (UserName, PassWord, UserType) VALUES ('查询员', 'query', '查询用户');

-- Identifiers are keys: a copied or renamed set may not take a name already in use.
CREATE TABLE DD_SET (
  数据集标识 VARCHAR(30) NOT NULL PRIMARY KEY,
  数据集名称 VARCHAR(50),
  数据集类别 VARCHAR(20),
  对象名 VARCHAR(50),
  索引字段 VARCHAR(100),
  数据集说明 VARCHAR(200),
  创建SQL TEXT,
  更新SQL TEXT
);

-- Items carry no unique key: reordering renumbers them one row at a time.
CREATE TABLE DD_FLD (
  数据集标识 VARCHAR(30),
  数据项序号 INTEGER,
  数据项标识 VARCHAR(30),
  数据项名称 VARCHAR(50),
  数据类型 VARCHAR(10),
  长度 INTEGER,
  小数 INTEGER,
  计量单位 VARCHAR(20),
  缺省值 VARCHAR(50),
  值约束 VARCHAR(100),
  控件序号 INTEGER,
  控件类型 VARCHAR(10),
  控件宽度 INTEGER,
  取值参数 VARCHAR(255),
  赋值参数 VARCHAR(255),
  编辑性 YESNO,
  浏览性 YESNO,
  定位性 YESNO,
  数据项说明 VARCHAR(100)
);

CREATE TABLE RPT_SET (
  报表标识 VARCHAR(30) NOT NULL PRIMARY KEY,
  报表名称 VARCHAR(50),
  行高 INTEGER,
  纸张类型 VARCHAR(20),
  数据对象 VARCHAR(50),
  SELECT语句 TEXT,
  WHERE语句 VARCHAR(255),
  ORDER语句 VARCHAR(255),
  标题 VARCHAR(100),
  左页眉 VARCHAR(100),
  中页眉 VARCHAR(100),
  右页眉 VARCHAR(100),
  左页脚 VARCHAR(100),
  中页脚 VARCHAR(100),
  右页脚 VARCHAR(100),
  详细说明 VARCHAR(255)
);

CREATE TABLE RPT_FLD (
  报表标识 VARCHAR(30),
  数据项序号 INTEGER,
  数据项标识 VARCHAR(30),
  数据项名称 VARCHAR(50),
  对齐方式 VARCHAR(10),
  宽度 INTEGER,
  小数位 INTEGER,
  控件序号 INTEGER
);

CREATE TABLE BILL_SET (
  票据标识 VARCHAR(30) NOT NULL PRIMARY KEY,
  票据名称 VARCHAR(50)
);

CREATE TABLE BILL_FLD (
  票据标识 VARCHAR(30),
  数据项序号 INTEGER,
  数据项名称 VARCHAR(50),
  字符个数 INTEGER,
  水平位置 INTEGER,
  垂直位置 INTEGER
);

CREATE TABLE PAPER (
  纸张类型 VARCHAR(20),
  最大宽度 INTEGER
);
