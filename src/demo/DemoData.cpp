/*
 * Fills an empty database with demonstration purchasing data built from fixed tables and seeded
 * generators, so the same seed and last date give the same records. Fill refuses a database that
 * already holds suppliers, goods or arrivals. Inside one transaction it then writes the master
 * data: company, units, accounts, departments, employees, the category tree with its buyers,
 * suppliers, goods and supplier prices. After that it either saves arrivals, payments, invoices
 * and orders one by one through the bill classes, or, in bulk mode, writes arrivals with matching
 * orders, payments and invoices as raw rows in batches. The master-data steps leave ids, goods and
 * prices in members that the later steps pick from, so they must run first. Three separate
 * generator streams keep the arrivals, orders and payments independent of each other.
 */
#include "demo/DemoData.h"

#include "data/Statistics.h"

#include "payables/PaymentSet.h"
#include "payables/buInvBill2.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"

#include "config/Company.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "data/Utils.h"
#include "masterdata/CataAssignSet.h"
#include "masterdata/DeptSet.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/ItemSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/SuppwareSet.h"
#include "masterdata/UnitSet.h"
#include "masterdata/WareCataSet.h"
#include "masterdata/WareSet.h"

#include <QHash>

#include <cmath>

// ------------------------------------------------------------------------ the tables

namespace {
// A category: its depth (0 at the top) and, for a leaf, the goods it holds: "name:LOOKID"
// items, specifications, unit, package and the range of purchase prices.
struct TCategory
{
    // An entry's parent is the nearest earlier entry whose depth is one less; FillCategories
    // builds the tree that way.
    int Depth;
    const char *Name;
    // Entries separated by "|". A null value marks a branch with no goods; a non-null value makes
    // the entry a leaf.
    const char *Items = nullptr;
    const char *Specs = nullptr;
    const char *Unit = nullptr;
    const char *Package = nullptr;
    // Each good's purchase price is drawn uniformly from MinPrice up to MaxPrice.
    double MinPrice = 0;
    double MaxPrice = 0;
};

// The order matters. Every entry of depth n must follow its depth n-1 parent. The depth-0 entries,
// in order, line up with the rows of Trades and Supplies and with the first buyers.
const TCategory Categories[] = {
    {0, "原材料"},
    {1, "金属材料"},
    {2, "板材"},
    {3, "冷轧钢板", "冷轧钢板:LZGB", "1.0×1250×2500|1.5×1250×2500|2.0×1250×2500|3.0×1500×3000",
     "张", "散装", 180, 650},
    {3, "镀锌钢板", "镀锌钢板:DXGB", "0.8×1000×2000|1.2×1250×2500|2.0×1250×2500", "张", "散装",
     150, 520},
    {2, "型材"},
    {3, "铝型材", "工业铝型材:GYLXC|铝合金方管:LHJFG", "2020|3030|4040|4080|30×30×2", "米",
     "捆扎", 12, 60},
    {3, "圆钢", "45号圆钢:45HYG|40Cr圆钢:40CRYG", "Φ20|Φ30|Φ45|Φ60", "千克", "散装", 4.5, 7.5},
    {1, "塑料原料"},
    {2, "通用塑料", "聚丙烯颗粒:JBXKL|聚乙烯颗粒:JYXKL", "注塑级|挤出级|薄膜级", "千克",
     "25千克/袋", 9, 16},
    {2, "工程塑料", "ABS颗粒:ABSKL|尼龙66颗粒:NL66KL|PC颗粒:PCKL", "通用级|阻燃级|增强级",
     "千克", "25千克/袋", 15, 38},
    {1, "化工辅料"},
    {2, "溶剂", "无水乙醇:WSYC|异丙醇:YBC|丙酮:BT", "500毫升|2.5升|25升", "瓶", "瓶装", 8, 260},
    {2, "胶粘剂", "环氧树脂胶:HYSZJ|厌氧胶:YYJ|瞬干胶:SGJ", "20克|50毫升|250毫升", "支", "盒装",
     6, 85},
    {0, "五金配件"},
    {1, "紧固件"},
    {2, "螺栓", "六角螺栓:LJLS|内六角螺栓:NLJLS|法兰螺栓:FLLS",
     "M6×20|M8×25|M8×40|M10×40|M12×50|M16×60", "个", "盒装", 0.12, 3.5},
    {2, "螺母", "六角螺母:LJLM|防松螺母:FSLM", "M6|M8|M10|M12|M16", "个", "盒装", 0.03, 0.9},
    {2, "垫圈", "平垫圈:PDQ|弹簧垫圈:THDQ", "Φ6|Φ8|Φ10|Φ12|Φ16", "个", "袋装", 0.01, 0.3},
    {1, "轴承"},
    {2, "深沟球轴承", "深沟球轴承:SGQZC", "6201-2RS|6203-2RS|6205-2RS|6305-ZZ|6308-ZZ", "套",
     "盒装", 6, 85},
    {2, "圆锥滚子轴承", "圆锥滚子轴承:YZGZZC", "30205|30208|32210|32312", "套", "盒装", 28, 260},
    {1, "密封件"},
    {2, "O型圈", "丁腈O型圈:DJOXQ|氟胶O型圈:FJOXQ", "10×2|20×2.5|35×3.1|50×3.5", "个", "袋装",
     0.2, 6},
    {2, "油封", "骨架油封:GJYF", "TC25×40×7|TC35×52×8|TC45×62×8", "个", "袋装", 1.5, 12},
    {0, "电气元件"},
    {1, "低压电器"},
    {2, "断路器", "小型断路器:XXDLQ|塑壳断路器:SKDLQ", "1P C16|2P C32|3P C63|3P 100A|3P 250A",
     "只", "盒装", 18, 680},
    {2, "接触器", "交流接触器:JLJCQ", "9A AC220V|18A AC220V|32A AC380V|65A AC380V", "只", "盒装",
     45, 420},
    {2, "中间继电器", "中间继电器:ZJJDQ", "DC24V 2开2闭|AC220V 4开4闭", "只", "盒装", 12, 60},
    {1, "电线电缆"},
    {2, "电力电缆", "铜芯电力电缆:TXDLDL", "3×2.5|3×4|3×10+1×6|3×25+1×16", "米", "盘装", 6, 95},
    {2, "控制电缆", "屏蔽控制电缆:PBKZDL", "4×1.0|8×0.75|12×1.5", "米", "盘装", 3, 28},
    {1, "传感器"},
    {2, "接近开关", "电感式接近开关:DGSJJKG", "M12 NPN常开|M18 PNP常开|M30 NPN常闭", "只",
     "盒装", 25, 120},
    {2, "压力变送器", "压力变送器:YLBSQ", "0-1MPa 4-20mA|0-2.5MPa 4-20mA", "台", "箱装",
     260, 980},
    {0, "包装材料"},
    {1, "纸箱", "五层瓦楞纸箱:WCWLZX|三层瓦楞纸箱:SCWLZX", "400×300×300|600×400×400|800×600×500",
     "个", "捆扎", 3, 12},
    {1, "缠绕膜", "拉伸缠绕膜:LSCRM", "50cm×20μm|50cm×25μm", "卷", "箱装", 25, 48},
    {1, "封箱胶带", "透明封箱胶带:TMFXJD", "48mm×100m|60mm×150m", "卷", "箱装", 3, 9},
    {1, "托盘", "熏蒸木托盘:XZMTP|塑料托盘:SLTP", "1200×1000|1100×1100", "个", "散装", 45, 160},
    {0, "办公用品"},
    {1, "纸张", "复印纸:FYZ", "A4 70克|A4 80克|A3 80克", "箱", "箱装", 105, 220},
    {1, "文具", "中性笔:ZXB|文件夹:WJJ|订书机:DSJ", "标准型|加厚型", "个", "盒装", 1.5, 35},
    {1, "打印耗材", "硒鼓:XG|墨粉:MF", "黑色标准容量|黑色大容量", "个", "盒装", 80, 420},
    {0, "劳保用品"},
    {1, "手套", "丁腈浸胶手套:DJJJST|棉纱手套:MSST", "L|XL", "双", "袋装", 1.5, 9},
    {1, "安全防护", "防护眼镜:FHYJ|安全帽:AQM|防噪耳塞:FZES", "标准型|加强型", "个", "盒装", 3, 45},
    {1, "工作服", "涤棉工作服:DMGZF", "170/M|175/L|180/XL|185/XXL", "套", "袋装", 65, 150},
};

// What the suppliers of each top-level category call their trade.
const char *const Trades[][3] = {
    {"金属材料", "塑胶原料", "化工"},
    {"五金", "紧固件", "机械配件"},
    {"电气", "电缆", "自动化"},
    {"包装材料", "纸品包装", "包装制品"},
    {"办公用品", "文具", "商贸"},
    {"劳保用品", "安全防护用品", "服饰"},
};
// Indexed by top-level category, in the same order as Trades.
const char *const Supplies[] = {"钢材、塑料原料、化工辅料", "紧固件、轴承、密封件",
                                "低压电器、电线电缆、传感器", "纸箱、缠绕膜、胶带、托盘",
                                "办公纸张、文具、打印耗材", "手套、防护用品、工作服"};

// City, look-up letters, telephone area code, postal code.
const char *const Cities[][4] = {
    {"苏州", "SZ", "0512", "215000"}, {"无锡", "WX", "0510", "214000"},
    {"宁波", "NB", "0574", "315000"}, {"东莞", "DG", "0769", "523000"},
    {"佛山", "FS", "0757", "528000"}, {"温州", "WZ", "0577", "325000"},
    {"常州", "CZ", "0519", "213000"}, {"嘉兴", "JX", "0573", "314000"},
    {"合肥", "HF", "0551", "230000"}, {"青岛", "QD", "0532", "266000"},
    {"天津", "TJ", "022", "300000"},  {"成都", "CD", "028", "610000"},
    {"武汉", "WH", "027", "430000"},  {"厦门", "XM", "0592", "361000"},
    {"绍兴", "SX", "0575", "312000"}, {"台州", "TZ", "0576", "318000"},
    {"潍坊", "WF", "0536", "261000"}, {"泉州", "QZ", "0595", "362000"},
    {"中山", "ZS", "0760", "528400"}, {"扬州", "YZ", "0514", "225000"},
};
// Invented trade names with their look-up letters.
const char *const Names[][2] = {
    {"鑫源", "XY"}, {"宏达", "HD"}, {"永盛", "YS"}, {"瑞丰", "RF"}, {"金桥", "JQ"},
    {"联创", "LC"}, {"新成", "XC"}, {"汇通", "HT"}, {"德润", "DR"}, {"安泰", "AT"},
    {"宝利", "BL"}, {"明辉", "MH"}, {"弘毅", "HY"}, {"博远", "BY"}, {"泰和", "TH"},
    {"启航", "QH"}, {"正源", "ZY"}, {"众合", "ZH"}, {"丰实", "FS"}, {"嘉裕", "JY"},
    {"华晟", "HS"}, {"兴隆", "XL"}, {"长荣", "CR"}, {"天纬", "TW"}, {"信诚", "XC"},
    {"达远", "DY"}, {"景程", "JC"}, {"恒川", "HC"}, {"励拓", "LT"}, {"益康", "YK"},
};
const char *const Districts[] = {"经济开发区", "高新区", "工业园区", "城东新区", "临港产业园"};
const char *const Roads[] = {"建设路", "工业大道", "长江路", "黄河路", "科技路",
                             "创业路", "兴业大道", "滨河路", "港城路", "和平路"};
const char *const Banks[] = {"中国工商银行", "中国建设银行", "中国农业银行", "中国银行",
                             "交通银行", "招商银行"};
const char *const Brands[] = {"恒固", "锐达", "东研", "嘉力", "博森", "远通", "新川", "宏宇"};
const char *const Surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char *const GivenNames[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋",
                                  "勇", "艳", "杰", "涛", "明", "超", "秀英", "建华", "志强",
                                  "晓东", "海燕", "丽娟", "国庆", "文博", "春梅", "永刚"};

// Name, sex, duty; the first six buy for the six top-level categories.
const char *const Employees[][3] = {
    {"王建国", "男", "采购员"}, {"李秀梅", "女", "采购员"}, {"张伟", "男", "采购员"},
    {"刘芳", "女", "采购员"},   {"陈志强", "男", "采购员"}, {"杨丽娟", "女", "采购员"},
    {"林晓燕", "女", "采购部经理"}, {"周海燕", "女", "仓库管理员"}, {"吴军", "男", "质检员"},
    {"徐静", "女", "会计"},     {"孙明", "男", "生产主管"}, {"马晓东", "男", "工艺工程师"},
    {"朱婷", "女", "行政专员"}, {"胡涛", "男", "仓库管理员"}, {"郭敏", "女", "出纳"},
    {"何勇", "男", "设备维修"},
};
// Department, head (an employee above), location.
const char *const Departments[][3] = {
    {"采购部", "林晓燕", "办公楼二层"}, {"生产部", "孙明", "一号厂房"},
    {"技术部", "马晓东", "办公楼三层"}, {"质检部", "吴军", "一号厂房东侧"},
    {"仓储部", "周海燕", "原料仓库"},   {"财务部", "徐静", "办公楼二层"},
    {"行政部", "朱婷", "办公楼一层"},   {"设备部", "何勇", "二号厂房"},
};
// Each unit is saved with rate 1.
const char *const Units[] = {"个", "件", "只", "台", "套", "箱", "包", "袋", "瓶",
                             "卷", "张", "米", "千克", "吨", "双", "支", "盒", "桶"};
// The first account whose name contains the bank substring tested in FillUnitsBanksDepts becomes
// the paying account. The first row here lacks it.
const char *const Accounts[][2] = {
    {"现金", "库存现金"}, {"工商银行基本户", "尾号0921"},
    {"建设银行一般户", "尾号3307"}, {"招商银行结算户", "尾号5816"},
};
const char *const BillNotes[] = {"月结30天", "含运费", "分批到货", "急需物料", "按合同价结算",
                                 "供方送货上门"};
const char *const ReturnNotes[] = {"质量问题退货", "规格不符退货", "包装破损退货"};
const char *const LineNotes[] = {"外箱破损", "随货附合格证", "附质检报告", "部分到货"};

// The tables are UTF-8 source literals and are decoded as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives the element count of a built-in array as an int at compile time.
template<class T, size_t N>
constexpr int Count(const T (&)[N])
{
    return int(N);
}
} // namespace

// A small fast generator: the same seed gives the same data on every platform, which the
// standard distributions do not promise.
struct TDemoData::TRandom
{
    // The whole generator state. Equal seeds give equal sequences.
    quint64 State;
    quint64 Next()
    {
        // Each call adds a fixed step to the state and then mixes the result. Only the state
        // changes between calls.
        quint64 z = (State += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns 0 to n-1, and 0 when n is 0 or less, so an empty range never divides by zero.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % quint64(n)); }
    // Both ends are included: Between(3, 260) gives 3 to 260.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True when Below(100) falls in 0 to percent-1. For example, Chance(60) is true for 60 of the
    // 100 values.
    bool Chance(int percent) { return Below(100) < percent; }
    // Takes the top 53 bits over 2^53, which gives a value in [0, 1).
    double Real() { return double(Next() >> 11) / double(1ULL << 53); }
    // The string can start with 0, so it must be kept as text.
    QString Digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(u'0' + Below(10));
        return s;
    }
    template<class T, size_t N>
    const T &Pick(const T (&list)[N]) { return list[Below(int(N))]; }
};

// An audited arrival as the payables see it.
struct TDemoData::TArrivalMade
{
    int Id = 0;
    QString Code;
    QDate Date;
    int SupplierId = 0;
    int BuymanId = 0;
    double Total = 0;           // with the type's sign
    // The dlIds of the saved lines. Funds holds their amounts at the same positions.
    QList<int> Lines;           // dlId
    QList<double> Funds;
};

struct TDemoData::TLeafInfo
{
    int Category = 0;           // index into Categories
    int Top = 0;                // its top-level category, 0 …
    int CataId = 0;
    // Goods and Prices are filled together in FillGoods, so index k in both refers to the same
    // good.
    QList<int> Goods;
    QList<double> Prices;
};

// ------------------------------------------------------------------------ TDemoData

TDemoData::TDemoData(TDatabase &database, QDate lastDate, quint64 seed)
    : m_database(database), m_lastDate(lastDate), m_random(new TRandom{seed}),
      m_orderRandom(new TRandom{seed ^ 0x4F52444552ULL}),
      m_payRandom(new TRandom{seed ^ 0x5DEECE66DULL})
{
}

TDemoData::~TDemoData() = default;

// A scale of 0 or less gives the small set that is saved bill by bill. The other fields keep
// RDemoCounts' defaults. A positive scale multiplies the counts: scale 2 gives 40 suppliers, 1000
// goods and 10000 six-line arrivals over 730 days, with a payment for every audited arrival.
RDemoCounts TDemoData::CountsOf(int scale)
{
    RDemoCounts c;
    if (scale <= 0) {
        c.Suppliers = 36;
        c.Goods = 240;
        c.Arrivals = 240;
        c.Orders = 48;
        return c;
    }
    c.Suppliers = 20 * scale;
    c.Goods = 500 * scale;
    c.Arrivals = 5000 * scale;
    c.LinesPerArrival = 6;
    c.PaymentEvery = 1;
    c.Days = 730;
    return c;
}

// Returns an empty string only when the three counted tables are all empty. Otherwise it returns a
// message with the three counts.
QString TDemoData::Refusal() const
{
    const auto count = [this](const char *table) {
        TRecordSet set(m_database);
        set.OpenSQL(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        return set.DataSet()->Field(0)->AsInteger();
    };
    const int suppliers = count("supplier");
    const int goods = count("ware");
    const int bills = count("buy");
    if (suppliers + goods + bills == 0)
        return QString();
    return QStringLiteral("数据库中已有供货商 %1 家、货品 %2 种、收货单 %3 张,"
                          "演示数据只能装入没有业务数据的数据库.")
        .arg(suppliers).arg(goods).arg(bills);
}

void TDemoData::Progress(const QString &step, qint64 done, qint64 total)
{
    // A missing OnProgress handler is allowed; progress is then simply not reported.
    if (OnProgress)
        OnProgress(step, done, total);
}

void TDemoData::Fill(int scale)
{
    // A positive scale selects bulk insertion; 0 or less saves each bill through its bill class.
    Fill(CountsOf(scale), scale > 0);
}

void TDemoData::Fill(const RDemoCounts &counts, bool bulk)
{
    const QString refusal = Refusal();
    // The throw happens before the transaction opens, so a refused fill writes nothing.
    if (!refusal.isEmpty())
        throw EOpenBuyError(refusal);
    // All or nothing: a fill stopped part-way (killed, a refused save) leaves the database
    // empty, so that the next fill starts again and duplicates nothing. The steps' own
    // guards join this transaction.
    TTransaction transaction(m_database);
    // Master data goes first because every later step picks from the lists it fills.
    FillMasterData(counts);
    if (bulk) {
        InsertArrivals(counts);
    } else {
        SaveArrivals(counts);
        SavePayables();
        SaveOrders(counts);
    }
    transaction.Commit();
    // Statistics are refreshed only after the commit, so an exception thrown earlier skips the
    // refresh.
    RefreshStatistics(m_database);
}

void TDemoData::FillMasterData(const RDemoCounts &counts)
{
    // Printouts carry the company; a record left empty would also be asked for at start.
    LoadCompany();
    // A company record that is already filled is kept as it is.
    if (!CompanyFilled()) {
        TCompany &company = TheCompany();
        company.CompanyName = QStringLiteral("江南示范机械制造有限公司");
        company.Manager = QStringLiteral("林国栋");
        company.Tel = QStringLiteral("0512-65558000");
        company.Fax = QStringLiteral("0512-65558001");
        company.Address = QStringLiteral("苏州市高新区科技路88号");
        company.Zip = QStringLiteral("215000");
        SaveCompany();
    }
    FillUnitsBanksDepts();
    FillEmployees();
    FillCategories();
    FillSuppliers(counts.Suppliers);
    FillGoods(counts.Goods);
    FillSupplierPrices();
}

namespace {
// Turns a refused save into an exception, which rolls back the whole fill through Fill's
// transaction.
void Require(bool saved, const QString &what)
{
    if (!saved)
        throw EOpenBuyError(QStringLiteral("演示数据没有保存: %1").arg(what));
}

void Require(const TResult &saved, const QString &what)
{
    if (!saved)
        throw EOpenBuyError(QStringLiteral("演示数据没有保存: %1\r\n%2").arg(what, saved.Text));
}
} // namespace

void TDemoData::FillUnitsBanksDepts()
{
    // Each fill step opens its own guard, which joins the transaction that Fill opened.
    TTransaction trans(m_database);
    for (const char *name : Units) {
        RUnit unit;
        unit.Name = S(name);
        unit.Rate = 1.0;
        Require(TUnitSet::Save(unit), unit.Name);
    }
    for (const auto &account : Accounts) {
        RBank bank;
        bank.Name = S(account[0]);
        bank.Note = S(account[1]);
        Require(TBankSet::Save(bank), bank.Name);
        // Only the first matching account is taken. m_payBank stays 0 when none matches.
        if (m_payBank == 0 && bank.Name.contains(QStringLiteral("银行")))
            m_payBank = bank.Id;
    }
    for (int i = 0; i < Count(Departments); ++i) {
        RDept dept;
        dept.Name = S(Departments[i][0]);
        dept.Mgr = S(Departments[i][1]);
        // Telephone endings step by 11: department 0 gets 8100, department 3 gets 8133.
        dept.Tel = QStringLiteral("0512-6555%1").arg(8100 + i * 11);
        dept.Addr = S(Departments[i][2]);
        Require(TDeptSet::Save(dept), dept.Name);
        // m_departments keeps table order. Index 0 is used for most bills and index 5 as the
        // paying department.
        m_departments << dept.Id;
    }
    trans.Commit();
}

void TDemoData::FillEmployees()
{
    TTransaction trans(m_database);
    for (int i = 0; i < Count(Employees); ++i) {
        REmployee e;
        e.Name = S(Employees[i][0]);
        e.Sex = S(Employees[i][1]);
        // Gives 13 followed by nine random digits, an 11-digit number.
        e.Tel = QStringLiteral("13%1").arg(m_random->Digits(9));
        e.Addr = QStringLiteral("%1%2号").arg(S(m_random->Pick(Roads)))
                     .arg(m_random->Between(3, 260));
        e.Note = S(Employees[i][2]);
        Require(TEmployeeSet::Save(e), e.Name);
        // The first six employees become buyers. Index n buys for top-level category n.
        if (i < 6)
            m_buyers << e.Id;
    }
    trans.Commit();
}

void TDemoData::FillCategories()
{
    RWareCatas tree;
    QList<int> parents;
    QList<int> stack;           // the open ancestors by depth
    int top = -1;
    for (int i = 0; i < Count(Categories); ++i) {
        const TCategory &c = Categories[i];
        // Cuts the stack back to the entry's own depth, leaving only its ancestors. For example, a
        // depth-2 entry after a depth-3 one keeps only its top and depth-1 ancestors.
        stack.resize(c.Depth);
        RWareCata cata;
        cata.Name = S(c.Name);
        tree << cata;
        // Parents are indexes into tree, with -1 for a top-level entry.
        parents << (c.Depth > 0 ? stack.last() : -1);
        stack << i;
        if (c.Depth == 0)
            ++top;
        if (c.Items) {
            TLeafInfo leaf;
            leaf.Category = i;
            leaf.Top = top;
            m_leaves.push_back(leaf);
        }
    }
    QString message;
    // Renumber gives the tree its codes from the parent indexes. A failure's message is thrown.
    Require(TWareCataSet::Renumber(tree, parents, &message), message);
    TWareCataSet stored;
    Require(TWareCataSet::SaveTree(tree, stored.LoadTree()), QStringLiteral("货品分类"));
    // Ids exist only after SaveTree. Each tree index still equals its Categories index because
    // exactly one entry was added per row.
    for (TLeafInfo &leaf : m_leaves)
        leaf.CataId = tree[leaf.Category].Id;
    // Every category of a top-level branch has the branch's buyer.
    RCataAssigns assigns;
    top = -1;
    for (int i = 0; i < tree.size(); ++i) {
        if (Categories[i].Depth == 0)
            ++top;
        // Every category, leaf or branch, gets the buyer of its top-level branch: with six buyers,
        // branch n gets buyer n. RowVer is passed along with the code.
        assigns << RCataAssign{tree[i].Code, m_buyers.value(top % m_buyers.size()),
                               tree[i].RowVer};
    }
    Require(TCataAssignSet::SaveAssignments(assigns), QStringLiteral("分类采购员"));
}

namespace {
// Both indexes wrap by modulo, so any non-negative draw names a valid person.
QString PersonName(int a, int b)
{
    return S(Surnames[a % Count(Surnames)]) + S(GivenNames[b % Count(GivenNames)]);
}
} // namespace

void TDemoData::FillSuppliers(int count)
{
    const int tops = Count(Trades);
    m_supplierLeaves.clear();
    TTransaction trans(m_database);
    for (int i = 0; i < count; ++i) {
        // Cities cycle every 20 suppliers, and the top-level branch cycles every six.
        const int cityNo = i % Count(Cities);
        // Spreads names across cities: i = 0 gives 0, i = 1 gives 7, i = 20 gives (1 + 140) % 30 =
        // 21.
        const int nameNo = (i / Count(Cities) + i * 7) % Count(Names);
        const int topNo = i % tops;
        const auto &city = Cities[cityNo];
        RSupplier s;
        // The trade word changes every six suppliers: (i / 6) % 3.
        s.Name = S(city[0]) + S(Names[nameNo][0]) + S(Trades[topNo][(i / tops) % 3])
               + QStringLiteral("有限公司");
        s.LookId = S(city[1]) + S(Names[nameNo][1]);
        // From supplier 600 on (20 cities times 30 names), round is 1 or more, and round + 1 is
        // added to the name and the look-up letters. For example, i = 600 adds 2.
        const int round = i / (Count(Cities) * Count(Names));
        if (round > 0) {
            s.Name += QStringLiteral("第%1分公司").arg(round + 1);
            s.LookId += QString::number(round + 1);
        }
        s.Linkman = PersonName(m_random->Below(100), m_random->Below(100));
        // The braced list binds to Pick's array parameter, giving 1, then 3, 5 or 8, then nine
        // digits: 11 digits in all.
        s.Mobile = QStringLiteral("1%1%2").arg(m_random->Pick({3, 5, 8})).arg(m_random->Digits(9));
        const QString tel = m_random->Digits(8);
        s.Tel = S(city[2]) + u'-' + tel;
        // The fax is the telephone number with its last digit raised by one and wrapped: a number
        // ending in 9 gets a fax ending in 0.
        s.Fax = S(city[2]) + u'-' + tel.left(7)
              + QString::number((tel.back().digitValue() + 1) % 10);
        s.Addr = S(city[0]) + QStringLiteral("市") + S(m_random->Pick(Districts))
               + S(m_random->Pick(Roads)) + QString::number(m_random->Between(1, 399))
               + QStringLiteral("号");
        s.Zip = S(city[3]);
        s.Email = QStringLiteral("sales%1@example.com").arg(i + 1);
        s.Lawman = PersonName(m_random->Below(100), m_random->Below(100));
        // Gives 18 characters: 2 + the first 4 of the postal code + 2 + 9 random digits + 1
        // letter.
        s.TaxId = QStringLiteral("91") + S(city[3]).left(4) + QStringLiteral("00")
                + m_random->Digits(9) + QChar(u'A' + m_random->Below(26));
        s.Bank = S(m_random->Pick(Banks)) + S(city[0]) + QStringLiteral("分行");
        // The account name is the supplier name cut to 30 characters.
        s.AccName = s.Name.left(30);
        s.BankId = QStringLiteral("62") + m_random->Digits(17);
        s.Supplies = S(Supplies[topNo]);
        // 60% get the first grade. Of the rest, 80% get the second (32% overall), and the
        // remaining 8% get the third.
        s.Credits = m_random->Chance(60) ? QStringLiteral("优")
                  : m_random->Chance(80) ? QStringLiteral("良") : QStringLiteral("中");
        QString message;
        // Check runs before Save, so a rule broken by the generated data stops the fill with the
        // check's message.
        Require(TSupplierSet::Check(s, &message), message);
        Require(TSupplierSet::Save(s), s.Name);
        m_suppliers << s.Id;
        // The supplier delivers the goods of its branch; one in four also of the next.
        QList<int> leaves;
        for (int l = 0; l < int(m_leaves.size()); ++l)
            if (m_leaves[size_t(l)].Top == topNo
                || (i % 4 == 3 && m_leaves[size_t(l)].Top == (topNo + 1) % tops))
                leaves << l;
        m_supplierLeaves << leaves;
        // Reports progress every 500 suppliers.
        if (i % 500 == 499)
            Progress(QStringLiteral("供货商"), i + 1, count);
    }
    trans.Commit();
}

namespace {
// An EAN-13 number of the country prefix 69 with its check digit.
QString Ean13(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve[i].digitValue() * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}
} // namespace

void TDemoData::FillGoods(int count)
{
    const int leaves = int(m_leaves.size());
    TTransaction trans(m_database);
    for (int g = 0; g < count; ++g) {
        // Goods go round-robin over the leaves. k is the round, that is, how many goods this leaf
        // already has.
        TLeafInfo &leaf = m_leaves[size_t(g % leaves)];
        const TCategory &c = Categories[leaf.Category];
        const QStringList items = S(c.Items).split(u'|');
        const QStringList specs = S(c.Specs).split(u'|');
        const int k = g / leaves;
        // The item changes every round. The specification changes every items.size() rounds, and
        // the brand shifts every items × specs rounds.
        const QStringList item = items[k % items.size()].split(u':');
        RWare w;
        w.ClassId = leaf.CataId;
        // The code is branch number, leaf number in two digits, then round in four digits. Top 0,
        // leaf index 2, round 0 gives "1030001". Codes stay distinct while there are under 100
        // leaves and under 9999 rounds.
        w.Code = QStringLiteral("%1%2%3").arg(leaf.Top + 1)
                     .arg(g % leaves + 1, 2, 10, QLatin1Char('0'))
                     .arg(k + 1, 4, 10, QLatin1Char('0'));
        w.Name = item[0];
        w.LookId = item[1];
        w.PartNo = specs[(k / items.size()) % specs.size()];
        w.Brand = S(Brands[(g % leaves + k / (items.size() * specs.size())) % Count(Brands)]);
        w.Package = S(c.Package);
        // "69", then g + 1 in six digits, then four random digits make the twelve digits Ean13
        // needs.
        w.Barcode = Ean13(QStringLiteral("69%1").arg(g + 1, 6, 10, QLatin1Char('0'))
                          + m_random->Digits(4));
        w.Unit = S(c.Unit);
        // The price is drawn between the category's limits and rounded to cents. The sale price is
        // 25% higher.
        const double price = RoundTo(c.MinPrice + (c.MaxPrice - c.MinPrice) * m_random->Real(), 2);
        w.InPrice = price;
        w.OutPrice = RoundTo(price * 1.25, 2);
        // Goods under 20 get wider stock limits (200 to 5000) than dearer ones (5 to 100).
        w.MinQty = price < 20 ? 200 : 5;
        w.MaxQty = price < 20 ? 5000 : 100;
        // The location is a letter per branch (A for the first), the leaf number, and a shelf from
        // 1 to 20 that repeats every 20 rounds.
        w.Location = QStringLiteral("%1%2-%3").arg(QChar(u'A' + leaf.Top))
                         .arg(g % leaves + 1, 2, 10, QLatin1Char('0')).arg(k % 20 + 1);
        w.CostId = 1;
        QString message;
        Require(TWareSet::Check(w, &message), message);
        Require(TWareSet::Save(w), w.Code);
        // Adding to Goods and Prices together keeps their positions aligned for later lookups.
        leaf.Goods << w.Id;
        leaf.Prices << price;
        if (g % 500 == 499)
            Progress(QStringLiteral("货品"), g + 1, count);
    }
    trans.Commit();
}

void TDemoData::FillSupplierPrices()
{
    // Each supplier quotes eight distinct goods. The retry loop below ends only if the supplier's
    // leaves hold at least eight goods in all.
    constexpr int PerSupplier = 8;
    TTransaction trans(m_database);
    for (int i = 0; i < m_suppliers.size(); ++i) {
        const QList<int> &leaves = m_supplierLeaves[i];
        const auto r = [this](qsizetype n) { return m_random->Below(int(n)); };
        QList<int> quoted;
        while (quoted.size() < PerSupplier) {
            const TLeafInfo &leaf = m_leaves[size_t(leaves[r(leaves.size())])];
            const int k = r(int(leaf.Goods.size()));
            // A good that is already quoted is drawn again rather than saved twice.
            if (quoted.contains(leaf.Goods[k]))
                continue;
            quoted << leaf.Goods[k];
            RSuppware price;
            price.SupplierId = m_suppliers[i];
            price.WareId = leaf.Goods[k];
            // The price with tax is 95% to 105% of the purchase price. The price without tax
            // divides that by 1.13, so 113.00 becomes 100.00.
            price.TaxPrice = RoundTo(leaf.Prices[k] * (0.95 + 0.1 * m_random->Real()), 2);
            price.Price = RoundTo(*price.TaxPrice / 1.13, 2);
            if (m_random->Chance(25))
                price.Notes = m_random->Chance(50) ? QStringLiteral("含运费, 整箱起订")
                                                   : QStringLiteral("季度框架协议价");
            Require(TSuppwareSet::Save(price), QStringLiteral("供货商报价"));
        }
    }
    trans.Commit();
}

// Every value is drawn from m_random in a fixed order. Adding or moving a draw here changes all
// later data for the same seed.
RBuy TDemoData::MakeArrival(int index, int total, const RDemoCounts &counts)
{
    TRandom &r = *m_random;
    const QDate first = m_lastDate.addDays(1 - counts.Days);
    // Spreads the arrivals evenly over the period. With 730 days and 5000 bills, bill 2500 falls
    // 365 days after the first date, and the last bill falls on or before m_lastDate.
    const QDate date = first.addDays(qint64(index) * counts.Days / std::max(total, 1));
    // 6% of bills are returns, which have type 2.
    const bool isReturn = r.Chance(6);
    const int supplier = r.Below(int(m_suppliers.size()));
    const QList<int> &leaves = m_supplierLeaves[supplier];
    RBuy bill;
    bill.BizDate = QDateTime(date, QTime(0, 0));
    bill.SupplierId = m_suppliers[supplier];
    bill.TypeId = isReturn ? 2 : 1;
    bill.DeptId = r.Chance(70) ? m_departments[0] : m_departments[r.Between(1, 4)];
    // The tax rate is 13 for 80% of bills, 0 for 15% (75% of the rest), and 3 for the remaining
    // 5%.
    bill.TaxRate = r.Chance(80) ? 13 : r.Chance(75) ? 0 : 3;
    bill.Billman = QStringLiteral("sa");
    if (r.Chance(70))
        bill.OldCode = QStringLiteral("SH%1%2").arg(date.toString(QStringLiteral("yyMMdd")))
                           .arg(r.Digits(3));
    if (isReturn)
        bill.Note = S(r.Pick(ReturnNotes));
    else if (r.Chance(20))
        bill.Note = S(r.Pick(BillNotes));
    // A fixed count from counts wins. Otherwise returns get 1 to 2 lines and arrivals 3 to 8.
    const int lines = counts.LinesPerArrival > 0 ? counts.LinesPerArrival
                    : isReturn ? r.Between(1, 2) : r.Between(3, 8);
    QList<int> taken;
    for (int n = 0; n < lines; ++n) {
        const TLeafInfo &leaf = m_leaves[size_t(leaves[r.Below(int(leaves.size()))])];
        // The bill's buyer is the buyer of the first line's branch.
        if (n == 0)
            bill.BuymanId = m_buyers.value(leaf.Top % m_buyers.size());
        const int k = r.Below(int(leaf.Goods.size()));
        RBuydl l;
        l.WareId = leaf.Goods[k];
        // With a drawn line count, a repeated good is dropped, so the bill can end up with fewer
        // lines. With a fixed count, repeats are kept so that the count stays exact.
        if (taken.contains(l.WareId) && counts.LinesPerArrival == 0)
            continue;
        taken << l.WareId;
        const double price = leaf.Prices[k];
        l.Price = RoundTo(price * (0.92 + 0.16 * r.Real()), 2);
        // Cheaper goods come in larger lots. Price 0.5 gives 500 to 5000 in hundreds, 10 gives 20
        // to 500 in tens, 100 gives 2 to 60, and 300 gives 1 to 10.
        const int qty = price < 1 ? r.Between(5, 50) * 100 : price < 20 ? r.Between(2, 50) * 10
                      : price < 200 ? r.Between(2, 60) : r.Between(1, 10);
        // A return takes a tenth of the quantity, and at least 1.
        l.Qty = isReturn ? std::max(1, qty / 10) : qty;
        l.Tax = bill.TaxRate;
        if (!isReturn && r.Chance(8))
            l.dlNote = S(r.Pick(LineNotes));
        bill.Lines << l;
    }
    return bill;
}

namespace {
// Older bills are mostly audited, those of the last month mostly not yet.
bool AuditedAt(const QDate &date, const QDate &last, int roll)
{
    // The roll is 0 to 99. Bills more than 30 days old are audited for 92 rolls in 100; newer ones
    // for 30.
    return date.daysTo(last) > 30 ? roll < 92 : roll < 30;
}
} // namespace

void TDemoData::SaveArrivals(const RDemoCounts &counts)
{
    m_arrivals = m_returns = m_audited = 0;
    m_payments = m_invoices = 0;
    m_made.clear();
    for (int i = 0; i < counts.Arrivals; ++i) {
        RBuy bill = MakeArrival(i, counts.Arrivals, counts);
        // The audit roll is drawn before the save so that the draw order stays the same whether or
        // not the bill is audited.
        const bool audit = AuditedAt(bill.BizDate.toDate(), m_lastDate, m_random->Below(100));
        const TResult saved = TBuyBill2::Save(bill, m_database);
        Require(saved.Ok, saved.Text);
        if (audit) {
            const TResult checked = TBuyBill2::Check(bill, m_database);
            Require(checked.Ok, checked.Text.isEmpty() ? bill.Code : checked.Text);
            ++m_audited;
            // Only audited arrivals are recorded, so SavePayables pays and invoices only those.
            TArrivalMade made{bill.Id, bill.Code, bill.BizDate.toDate(), bill.SupplierId,
                              bill.BuymanId, bill.TotalFund.toDouble(), {}, {}};
            if (bill.TypeId == 2)
                made.Total = -made.Total;
            for (const RBuydl &l : bill.Lines) {
                made.Lines << l.dlId;
                made.Funds << l.Fund.toDouble();
            }
            m_made.push_back(made);
        }
        ++m_arrivals;
        m_returns += bill.TypeId == 2 ? 1 : 0;
        // Reports every 50 bills and again at the last one.
        if (i % 50 == 49 || i + 1 == counts.Arrivals)
            Progress(QStringLiteral("收货单"), i + 1, counts.Arrivals);
    }
}

void TDemoData::InsertArrivals(const RDemoCounts &counts)
{
    // Each batch of 1000 arrivals has its own guard inside Fill's transaction.
    constexpr int Batch = 1000;
    m_arrivals = m_returns = m_audited = 0;
    m_orders = m_orderLines = 0;
    int dlId = 0;
    int invLineId = 0;
    m_payments = m_invoices = 0;
    // Gives each prefix and month its own running number: the third code of a month ends in 0003.
    QHash<QString, int> monthly;            // codes per "AR2612" / "FK2612" / "IV2612"
    const auto code = [&](const QString &prefix, const QDate &date) {
        const QString stem = prefix + date.toString(QStringLiteral("yyMM"));
        return stem + QStringLiteral("%1").arg(++monthly[stem], 4, 10, QLatin1Char('0'));
    };
    const TRecordDecl<RBuy> &header = TBuyBill2::HeaderDecl();
    const TRecordDecl<RBuydl> &lines = TBuyBill2::LineDecl();
    const TRecordDecl<RPayment> &payHeader = TPaymentSet::HeaderDecl();
    const TRecordDecl<RPaymentdl> &payLines = TPaymentSet::LineDecl();
    const TRecordDecl<RInv> &invHeader = TbuInvBill2::HeaderDecl();
    const TRecordDecl<RInvdl> &invLines = TbuInvBill2::LineDecl();
    for (int start = 0; start < counts.Arrivals; start += Batch) {
        TTransaction trans(m_database);
        for (int i = start; i < std::min(counts.Arrivals, start + Batch); ++i) {
            RBuy bill = MakeArrival(i, counts.Arrivals, counts);
            const QDate date = bill.BizDate.toDate();
            const bool audit = AuditedAt(date, m_lastDate, m_random->Below(100));
            // Ids are assigned here starting at 1. This relies on the empty tables that Refusal
            // demands.
            bill.Id = i + 1;
            bill.Code = code(QStringLiteral("AR"), date);
            // The order is written first because it sets OrdlId on the arrival's lines, and those
            // lines are inserted just below.
            InsertOrderFor(bill, code);
            for (RBuydl &l : bill.Lines) {
                // Line ids run on across all bills rather than restarting per bill.
                l.dlId = ++dlId;
                l.MastId = bill.Id;
                l.Tax = bill.TaxRate;
                // The amount is computed here because the rows bypass the bill class: qty 20 ×
                // 3.45 gives 69.00.
                l.Fund = RoundTo(l.Qty.toDouble() * l.Price.toDouble(), 2);
                m_database.ExecSQL(lines.InsertSql(), lines.Params(l, true));
            }
            const double total = TBuyBill2::TotalOf(bill.Lines);
            // Creation times are spread from 9:00 by i % 480 minutes, so i = 5 gives 9:05 and the
            // latest time is 16:59.
            const QDateTime made(date, QTime(9, 0).addSecs(60 * (i % 480)));
            // Written with its audit at once: the bill as it stands a day after it was made.
            bill.TotalFund = total;
            bill.BillTime = made;
            bill.Checkman = audit ? bill.Billman : QString();
            bill.CheckTime = audit ? QVariant(made.addDays(1)) : QVariant();
            // The header goes in after its lines, with the total and the audit already set.
            m_database.ExecSQL(header.RowInsertSql(), header.RowParams(bill));
            ++m_arrivals;
            m_returns += bill.TypeId == 2 ? 1 : 0;
            m_audited += audit ? 1 : 0;
            // Pays every PaymentEvery-th audited arrival: 1 pays each one, 3 pays audited arrivals
            // 3, 6, 9 and so on, and 0 or less pays none.
            if (!audit || counts.PaymentEvery <= 0 || m_audited % counts.PaymentEvery != 0)
                continue;
            // Paid two weeks later and invoiced a week later, written as whole rows.
            const double signedTotal = bill.TypeId == 2 ? -total : total;
            RPayment pay;
            pay.Id = ++m_payments;
            pay.BizDate = QDateTime(date.addDays(14), QTime(0, 0));
            pay.Code = code(QStringLiteral("FK"), date.addDays(14));
            pay.SupplierId = bill.SupplierId;
            pay.DeptId = m_departments.value(5);
            pay.BankId = m_payBank;
            pay.HandmanId = bill.BuymanId;
            pay.Billman = pay.Checkman = QStringLiteral("sa");
            pay.BillTime = pay.CheckTime = QDateTime(date.addDays(14), QTime(10, 0));
            RPaymentdl settled;
            // Each payment has exactly one line, so the line id can equal the payment id.
            settled.dlId = pay.Id;
            settled.MastId = pay.Id;
            settled.BuyId = bill.Id;
            settled.BuyCode = bill.Code;
            double paid = 0, discount = 0;
            SettlementOf(signedTotal, paid, discount);
            settled.dlPayFund = paid;
            // No discount is stored as null, not as 0.
            settled.dlDisFund = discount == 0 ? QVariant() : QVariant(discount);
            pay.Lines << settled;
            pay.PayFund = TPaymentSet::PayFundOf(pay.Lines);
            pay.DisFund = TPaymentSet::DisFundOf(pay.Lines);
            m_database.ExecSQL(payHeader.RowInsertSql(), payHeader.RowParams(pay));
            m_database.ExecSQL(payLines.InsertSql(), payLines.Params(settled, true));
            RInv inv;
            inv.Id = ++m_invoices;
            inv.InvDate = QDateTime(date.addDays(7), QTime(0, 0));
            inv.Code = code(QStringLiteral("IV"), date.addDays(7));
            // Invoice numbers are 8 digits, counting up from 10000001.
            inv.InvNo = QStringLiteral("%1").arg(10000000 + inv.Id);
            inv.SupplierId = bill.SupplierId;
            inv.HandmanId = bill.BuymanId;
            inv.Billman = QStringLiteral("sa");
            inv.BillTime = QDateTime(date.addDays(7), QTime(11, 0));
            for (const RBuydl &l : bill.Lines) {
                RInvdl line;
                // The invoice covers every line of the bill at its full amount.
                line.dlId = ++invLineId;
                line.MastId = inv.Id;
                line.BuydlId = l.dlId;
                line.Fund = l.Fund;
                inv.Lines << line;
                m_database.ExecSQL(invLines.InsertSql(), invLines.Params(line, true));
            }
            inv.TotalFund = TbuInvBill2::TotalOf(inv.Lines);
            m_database.ExecSQL(invHeader.RowInsertSql(), invHeader.RowParams(inv));
        }
        trans.Commit();
        // Reports after each committed batch.
        Progress(QStringLiteral("收货单"), std::min(counts.Arrivals, start + Batch),
                 counts.Arrivals);
    }
}

// Draws from m_payRandom. With a roll of 0 to 99: under 45 pays in full; 45 to 64 takes a 1% to 3%
// discount (total 1000, draw 2: discount 20, pay 980); otherwise pays 30% to 80% (draw 5: pay
// 500). A negative total for a return gives negative amounts.
void TDemoData::SettlementOf(double total, double &pay, double &discount)
{
    // Most in full, some with a small discount, the rest in part.
    const int roll = m_payRandom->Below(100);
    discount = 0;
    if (roll < 45) {
        pay = total;
    } else if (roll < 65) {
        discount = RoundTo(total * 0.01 * m_payRandom->Between(1, 3), 2);
        pay = RoundTo(total - discount, 2);
    } else {
        pay = RoundTo(total * 0.1 * m_payRandom->Between(3, 8), 2);
    }
}

void TDemoData::SavePayables()
{
    TRandom &r = *m_payRandom;
    // Per supplier a prepayment on the first day of the last quarter.
    QHash<int, bool> prepaid;
    int done = 0;
    for (const TArrivalMade &a : m_made) {
        ++done;
        // The payment day is 7 to 40 days after arrival, capped at m_lastDate so that no payment
        // is dated in the future.
        const QDate payDay = std::min(a.Date.addDays(r.Between(7, 40)), m_lastDate);
        // 80% of audited arrivals get a payment.
        if (r.Chance(80)) {
            RPayment pay = TPaymentSet::NewBill(m_database);
            pay.BizDate = QDateTime(payDay, QTime(0, 0));
            pay.SupplierId = a.SupplierId;
            pay.BankId = m_payBank;
            pay.HandmanId = a.BuymanId;
            pay.DeptId = m_departments.value(5);
            RPaymentdl line;
            line.BuyId = a.Id;
            line.BuyCode = a.Code;
            double paid = 0, discount = 0;
            SettlementOf(a.Total, paid, discount);
            line.dlPayFund = paid;
            line.dlDisFund = discount == 0 ? QVariant() : QVariant(discount);
            pay.Lines << line;
            // At most one prepayment per supplier, only on arrivals from the last 90 days, half
            // the time. value() gives false for a supplier not yet seen.
            if (!prepaid.value(a.SupplierId) && a.Date.daysTo(m_lastDate) < 90 && r.Chance(50)) {
                pay.Prefund = 1000.0 * r.Between(1, 5);
                pay.Note = QStringLiteral("含预付下季度货款");
                prepaid.insert(a.SupplierId, true);
            } else if (r.Chance(8)) {
                pay.OtherFund = 50.0 * r.Between(1, 6);
                pay.Note = QStringLiteral("含运杂费");
            }
            const TResult saved = TPaymentSet::Save(pay, m_database);
            Require(saved.Ok, saved.Text);
            ++m_payments;
            // Payments dated more than 20 days before the last date are audited; newer ones are
            // left unaudited.
            if (payDay.daysTo(m_lastDate) > 20) {
                const TResult checked = TPaymentSet::Check(pay, m_database);
                Require(checked.Ok, checked.Text.isEmpty() ? pay.Code : checked.Text);
            }
        }
        // Only arrivals more than 15 days old are invoiced, 85% of them, dated 2 to 12 days after
        // arrival and capped at the last date.
        if (a.Date.daysTo(m_lastDate) > 15 && r.Chance(85)) {
            RInv inv = TbuInvBill2::NewBill(m_database);
            inv.InvDate = QDateTime(std::min(a.Date.addDays(r.Between(2, 12)), m_lastDate),
                                    QTime(0, 0));
            inv.InvCode = QStringLiteral("32002%1").arg(r.Digits(5));
            inv.InvNo = r.Digits(8);
            inv.SupplierId = a.SupplierId;
            inv.HandmanId = a.BuymanId;
            // Lines and Funds are read at the same position, so each invoice line pairs a line id
            // with its amount.
            for (int k = 0; k < a.Lines.size(); ++k) {
                RInvdl line;
                line.BuydlId = a.Lines[k];
                line.Fund = a.Funds[k];
                inv.Lines << line;
            }
            const TResult saved = TbuInvBill2::Save(inv, m_database);
            Require(saved.Ok, saved.Text);
            ++m_invoices;
        }
        // Reports every 50 arrivals and again at the last one.
        if (done % 50 == 0 || done == int(m_made.size()))
            Progress(QStringLiteral("付款单和发票"), done, qint64(m_made.size()));
    }
}
// ------------------------------------------------------------------ orders

// The purchase orders of the demonstration data and the arrivals received against them:
// orders in every state, lines complete, partly received, over-received and closed, so
// that the order execution shows every case.
namespace {
const char *const PayMethods[] = {"银行汇款", "转账支票", "月结", "货到付款", "银行承兑汇票"};
const char *const OrderNotes[] = {"按合同执行", "分两批交货", "含运费", "急需, 请尽快安排"};

// Like Require, but puts the text on the same line as the label.
void RequireDone(const TResult &result, const QString &what)
{
    if (!result.Ok)
        throw EOpenBuyError(QStringLiteral("演示数据没有保存: %1 %2").arg(what, result.Text));
}

// What an order line of the goods may ask for at the price.
template<class TRandom>
int OrderQuantity(TRandom &r, double price)
{
    // Uses the same quantity tiers as arrival lines.
    return price < 1 ? r.Between(5, 50) * 100 : price < 20 ? r.Between(2, 50) * 10
         : price < 200 ? r.Between(2, 60) : r.Between(1, 10);
}
} // namespace

// Draws from m_orderRandom, so orders do not shift the data drawn for arrivals.
ROrder TDemoData::MakeOrder(int index, int total, const RDemoCounts &counts)
{
    TRandom &r = *m_orderRandom;
    const QDate first = m_lastDate.addDays(1 - counts.Days);
    const QDate date = first.addDays(qint64(index) * counts.Days / std::max(total, 1));
    const int supplier = r.Below(int(m_suppliers.size()));
    const QList<int> &leaves = m_supplierLeaves[supplier];
    ROrder order;
    order.BizDate = QDateTime(date, QTime(0, 0));
    // The deadline is 10 to 40 days after the order date. The tax rate is 13 for 85% of orders and
    // 0 for the rest.
    order.TimeLimit = QDateTime(date.addDays(r.Between(10, 40)), QTime(0, 0));
    order.SupplierId = m_suppliers[supplier];
    order.DeptId = r.Chance(70) ? m_departments[0] : m_departments[r.Between(1, 4)];
    order.TaxRate = r.Chance(85) ? 13 : 0;
    order.Paymethod = QString::fromUtf8(r.Pick(PayMethods));
    order.Billman = QStringLiteral("sa");
    if (r.Chance(60))
        order.OldCode = QStringLiteral("PO%1%2").arg(date.toString(QStringLiteral("yyMMdd")))
                            .arg(r.Digits(3));
    if (r.Chance(25))
        order.Note = QString::fromUtf8(r.Pick(OrderNotes));
    // Between 2 and 5 lines are drawn. A repeated good is skipped, so an order can end up with
    // fewer.
    const int lines = r.Between(2, 5);
    QList<int> taken;
    for (int n = 0; n < lines; ++n) {
        const TLeafInfo &leaf = m_leaves[size_t(leaves[r.Below(int(leaves.size()))])];
        if (n == 0)
            order.BuymanId = m_buyers.value(leaf.Top % m_buyers.size());
        const int k = r.Below(int(leaf.Goods.size()));
        if (taken.contains(leaf.Goods[k]))
            continue;
        taken << leaf.Goods[k];
        ROrderdl l;
        l.WareId = leaf.Goods[k];
        // The price is 95% to 102% of the purchase price. 15% of lines get a 0.95 discount.
        l.Price = RoundTo(leaf.Prices[k] * (0.95 + 0.07 * r.Real()), 2);
        l.Qty = OrderQuantity(r, leaf.Prices[k]);
        l.Discount = r.Chance(15) ? 0.95 : 1.0;
        order.Lines << l;
    }
    return order;
}

void TDemoData::SaveOrders(const RDemoCounts &counts)
{
    TRandom &r = *m_orderRandom;
    m_orders = 0;
    for (int i = 0; i < counts.Orders; ++i) {
        ROrder order = MakeOrder(i, counts.Orders, counts);
        RequireDone(TOrderBill2::Save(order, m_database), QStringLiteral("采购订单"));
        ++m_orders;
        const QDate date = order.BizDate.toDate();
        const int age = int(date.daysTo(m_lastDate));
        // Orders more than 7 days old are audited 90% of the time, newer ones 40%.
        if (!(age > 7 ? r.Chance(90) : r.Chance(40)))
            continue;                           // saved, not audited yet
        RequireDone(TOrderBill2::Check(order, m_database), order.Code);
        const int roll = r.Below(100);
        // Orders younger than 5 days, or with a roll under 12, stay audited without any arrival.
        if (age < 5 || roll < 12)
            continue;                           // audited, nothing arrived yet
        // Received once or twice: in full, in part (a line sometimes closed), or more.
        const int receipts = roll >= 88 ? 2 : 1;
        for (int n = 0; n < receipts; ++n) {
            // The arrival is built from what is still due on the order. An empty result means
            // nothing is left, and the loop stops.
            RBuy bill = TBuyBill2::FromOrder(order, m_database);
            if (bill.Lines.isEmpty())
                break;
            // The first receipt comes 3 to 20 days after the order, a second one a week later,
            // both capped at the last date.
            const QDate arrived = std::min(m_lastDate, date.addDays(r.Between(3, 20) + 7 * n));
            bill.BizDate = QDateTime(arrived, QTime(0, 0));
            bill.Billman = QStringLiteral("sa");
            // Rolls under 60, and every second receipt, take everything still due.
            if (roll < 60 || n == 1) {
                // the whole quantity still due
            } else if (roll < 80 || receipts == 2) {
                for (RBuydl &l : bill.Lines)
                    if (r.Chance(60))
                        l.Qty = std::max(1.0, std::floor(l.Qty.toDouble() / 2));
            } else {
                // Rolls 80 to 87 over-receive one line by 20%, rounding up: 25 becomes 30.
                RBuydl &l = bill.Lines[r.Below(int(bill.Lines.size()))];
                l.Qty = std::ceil(l.Qty.toDouble() * 1.2);
            }
            RequireDone(TBuyBill2::Save(bill, m_database), QStringLiteral("订单到货"));
            ++m_arrivals;
            // Arrivals more than 10 days old are audited.
            if (arrived.daysTo(m_lastDate) > 10) {
                RequireDone(TBuyBill2::Check(bill, m_database), bill.Code);
                ++m_audited;
            }
        }
        // What stays due on an older partial order is given up now and then.
        if (roll >= 60 && roll < 80 && age > 60 && r.Chance(50))
            for (const ROrderdl &l : order.Lines)
                if (r.Chance(50))
                    TOrderProgress::CloseLine(l.dlId, true, m_database);
        // Reports every 10 orders and again at the last one.
        if (i % 10 == 9 || i + 1 == counts.Orders)
            Progress(QStringLiteral("采购订单"), i + 1, counts.Orders);
    }
}

void TDemoData::InsertOrderFor(RBuy &bill, const TBillCoder &code)
{
    TRandom &r = *m_orderRandom;
    const TRecordDecl<ROrder> &header = TOrderBill2::HeaderDecl();
    const TRecordDecl<ROrderdl> &lines = TOrderBill2::LineDecl();
    // The order is dated 3 to 15 days before the arrival. It copies the arrival's supplier,
    // department, buyer and tax rate, and is audited on the same day.
    const QDate date = bill.BizDate.toDate().addDays(-r.Between(3, 15));
    ROrder order;
    order.Id = ++m_orders;
    order.Code = code(QStringLiteral("OD"), date);
    order.BizDate = QDateTime(date, QTime(0, 0));
    order.TimeLimit = QDateTime(date.addDays(r.Between(10, 40)), QTime(0, 0));
    order.SupplierId = bill.SupplierId;
    order.DeptId = bill.DeptId;
    order.BuymanId = bill.BuymanId;
    order.TaxRate = bill.TaxRate;
    order.Paymethod = QString::fromUtf8(r.Pick(PayMethods));
    order.Billman = order.Checkman = QStringLiteral("sa");
    order.BillTime = QDateTime(date, QTime(9, 30));
    order.CheckTime = QDateTime(date, QTime(16, 0));
    // A return is not received against an order: its order stays open.
    const bool receive = bill.TypeId == 1;
    for (RBuydl &arrived : bill.Lines) {
        ROrderdl l;
        l.dlId = ++m_orderLines;
        l.MastId = order.Id;
        l.WareId = arrived.WareId;
        l.Price = arrived.Price;
        l.Discount = 1.0;
        const double qty = arrived.Qty.toDouble();
        const int roll = r.Below(100);
        // Mostly received in full; some in part (a few of those closed), some more.
        l.Qty = roll < 70 ? qty : roll < 90 ? std::ceil(qty * 1.5) : std::max(1.0, qty - 1);
        TOrderBill2::DeriveLine(l);
        order.Lines << l;
        if (receive)
            arrived.OrdlId = l.dlId;
        m_database.ExecSQL(lines.InsertSql(), lines.Params(l, true));
        // Rolls 70 to 74 on a linked line, a quarter of the partly received lines, close the line.
        if (receive && roll >= 70 && roll < 75)
            TOrderProgress::CloseLine(l.dlId, true, m_database);
    }
    order.TotalFund = TOrderBill2::TotalOf(order.Lines);
    // The header goes in last, with the total of the lines already inserted.
    m_database.ExecSQL(header.RowInsertSql(), header.RowParams(order));
}
