#include "report/xlsx_workbook.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <optional>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xlsxwriter.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "model/errors.h"
#include "report/profit_table.h"
#include "report/svg_chart.h"
#include "report/walk.h"
#include "report/walk_columns.h"
#include "texts/amounts.h"
#include "texts/currency_patterns.h"
#include "texts/shortest_text.h"

namespace unitfund {

namespace {

constexpr std::string_view assumptions_sheet = "Assumptions";
constexpr std::string_view walk_sheet = "Walk";
constexpr std::string_view profit_sheet = "Profit test";

// A1 references. Rows and columns count from 0, as libxlsxwriter's do.
std::string column_letters(std::size_t column) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

std::string cell_ref(std::size_t column, std::size_t row) {
    return column_letters(column) + std::to_string(row + 1);
}

std::string absolute_range(std::string_view sheet, std::size_t column, std::size_t first_row,
                           std::size_t last_row) {
    const std::string letters = "$" + column_letters(column) + "$";
    return std::string(sheet) + "!" + letters + std::to_string(first_row + 1) + ":" + letters +
           std::to_string(last_row + 1);
}

// ---- The Assumptions sheet --------------------------------------------------

// Column A the caption, B the value, C the text as typed; the mortality
// table in E (age) and F (q).
constexpr std::size_t caption_column = 0;
constexpr std::size_t value_column = 1;
constexpr std::size_t text_column = 2;
constexpr std::size_t age_column = 4;
constexpr std::size_t q_column = 5;
constexpr std::size_t first_box_row = 1;
constexpr std::size_t risk_discount_row = first_box_row + assumption_count;
constexpr std::size_t zeroise_row = risk_discount_row + 1;
constexpr std::size_t penalty_row = zeroise_row + 1; // with a surrender penalty
constexpr std::size_t guide_row = zeroise_row + 2;
constexpr std::size_t guide_last_column = 3; // the guide spans A to D, wrapped
constexpr std::size_t first_age_row = 1;
// The basis's rows by policy year, one sheet row a year, right of Q: the
// year in H, then each list the basis gives.
constexpr std::size_t by_year_column = 7;
constexpr std::size_t first_year_row = 1;

// ---- The Walk sheet ---------------------------------------------------------

constexpr std::size_t walk_column_of(WalkColumn column) {
    return WalkCells::sheet_column(column);
}
constexpr std::size_t rate_column = WalkCells::rate_sheet_column;

// How each of the profit test's columns is worked out: a note in words for
// its header, in the order of profit_columns.
struct ColumnNote {
    std::string_view name;
    std::string_view note;
};

// Whether there is one note per column, in the columns' order.
template <typename Notes, typename Columns>
constexpr bool notes_follow(const Notes& notes, const Columns& columns) {
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (notes[c].name != columns[c].name)
            return false;
    return notes.size() == columns.size();
}

// ---- The Profit test sheet --------------------------------------------------

// Where the Profit test sheet puts things: the year in column A, the profit
// test's columns after it as the CSV has them (the surrender profit only with
// withdrawals), then the running totals the summary reads; the summary two
// columns to the right.
class ProfitLayout {
public:
    explicit ProfitLayout(bool withdrawals)
        : columns_(shown_profit_columns(withdrawals))
        , withdrawals_(withdrawals) {}

    const std::vector<ProfitColumn>& columns() const { return columns_; }
    bool withdrawals() const { return withdrawals_; }
    // The sheet column of a figure; a formula that reads a figure the sheet
    // does not show is a fault of this writer, never a silent other column.
    std::size_t column_of(ProfitFigure figure) const {
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].kind == figure)
                return c + 1;
        throw std::logic_error("the profit sheet has no column for " +
                               std::string(profit_figure_names[static_cast<std::size_t>(figure)]));
    }
    std::size_t epv_column() const { return 1 + columns_.size(); }
    std::size_t sign_column() const { return epv_column() + 1; }
    std::size_t summary_name_column() const { return sign_column() + 2; }
    std::size_t summary_value_column() const { return summary_name_column() + 1; }
    std::size_t summary_title_column() const { return summary_value_column() + 1; }

private:
    std::vector<ProfitColumn> columns_;
    bool withdrawals_;
};
constexpr std::size_t sign_changes_row = 1 + summary_figure_count;

constexpr std::array<ColumnNote, profit_columns.size()> profit_notes = {{
    {"in_force", "In force = the probability of being in force at the start of the year: 1 in "
                 "year 1, then last year's \u00d7 (1 \u2212 last year's mortality rate)."},
    {"cash_flow", "Cash flow = (non-allocation + spread) \u2212 expenses: the non-unit cash of "
                  "the year's start."},
    {"surrender",
     "Surrender profit = ((1 \u2212 mortality rate) \u00d7 withdrawal rate) \u00d7 (unit fund at "
     "the year's end \u2212 surrender value): what the insurer keeps of the units of those who "
     "withdraw, the withdrawal rate the year's in WITHDRAWAL_RATES (Assumptions)."},
    {"profit", "Profit = ((1 + STERLING_I) \u00d7 cash flow + management charge) \u2212 cost of "
               "death benefit (+ surrender profit, with withdrawals): the year's addition to the "
               "sterling fund."},
    {"reserve",
     "Reserve at the year's end: 0 unless ZEROISE is TRUE. Then, worked from the last year "
     "back, none after the last year, and each = MAX(0, ((1 \u2212 next year's mortality rate) "
     "\u00d7 next year's reserve \u2212 next year's profit) / (1 + STERLING_I))."},
    {"profit_after_reserves",
     "Profit after reserves = profit when ZEROISE is FALSE. With reserves: 0 in a year after one "
     "that set up a reserve (it meets the loss), else profit \u2212 (1 \u2212 mortality rate) "
     "\u00d7 reserve."},
    {"signature", "Signature = in force \u00d7 profit after reserves."},
    {"discount", "Discount = last year's discount / (1 + RISK_DISCOUNT), starting from 1."},
    {"discounted_signature", "Discounted signature = signature \u00d7 discount."},
    {"cumulative_npv", "Cumulative NPV = last year's + discounted signature."},
}};

static_assert(notes_follow(profit_notes, profit_columns), "one note per profit column, in order");

constexpr std::string_view epv_note =
    "EPV of premiums so far = last year's + (PREMIUMS \u00d7 in force) \u00d7 last year's "
    "discount: "
    "premiums are paid at the start of each year, by those then in force. The last is the "
    "summary's epv_premiums.";
constexpr std::string_view sign_note =
    "The sign of the latest signature that is not 0 (\u22121, 0 or 1), for counting the "
    "signature's changes of sign: the IRR is given only when it changes once.";

std::string_view profit_note(std::string_view name) {
    for (const ColumnNote& note : profit_notes)
        if (note.name == name)
            return note.note;
    return {};
}

// What the insurer keeps of a withdrawal's units, the fund being a cell:
// the fund less its surrender value, as the basis's penalty gives it.
std::string kept_on_surrender(const std::string& fund, const SurrenderPenalty& penalty) {
    switch (penalty.kind) {
    case SurrenderPenalty::Kind::None:
        break;
    case SurrenderPenalty::Kind::Amount:
        return "(" + fund + "-MAX(" + fund + "-SURRENDER_PENALTY,0))";
    case SurrenderPenalty::Kind::Rate:
        return "(" + fund + "-MAX(" + fund + "-SURRENDER_CHARGE*" + fund + ",0))";
    }
    return "(" + fund + "-" + fund + ")";
}

// The formulas of the profit sheet's row of year t + 1 (sheet row t + 1).
class ProfitFormulas {
public:
    ProfitFormulas(std::size_t t, std::size_t years, const ProfitLayout& layout, const Basis& basis)
        : t_(t)
        , years_(years)
        , layout_(layout)
        , basis_(basis) {}

    // The year, from the walk's sheet.
    std::string year() const { return "=" + walk_cell(0, t_ + 1); }
    // The figure's formula: every figure has one, or this does not compile
    // without a warning (-Wswitch).
    std::string figure(ProfitFigure figure) const;
    // The running totals the summary reads.
    std::string epv_so_far() const;
    std::string signature_sign() const;

private:
    std::string walk_cell(std::size_t column, std::size_t r) const {
        return std::string(walk_sheet) + "!" + cell_ref(column, r);
    }
    std::size_t t_, years_;
    const ProfitLayout& layout_;
    const Basis& basis_;
};

std::string ProfitFormulas::figure(ProfitFigure figure) const {
    const std::size_t t = t_;
    const std::size_t years = years_;
    const ProfitLayout& layout = layout_;
    const Basis& basis = basis_;
    const auto profit_column_of = [&](ProfitFigure column) { return layout.column_of(column); };
    const std::size_t row = t + 1;
    const auto at = [&](ProfitFigure column) { return cell_ref(profit_column_of(column), row); };
    const auto before = [&](std::size_t column) { return cell_ref(column, row - 1); };
    const auto walk_cell = [&](std::size_t column, std::size_t r) {
        return this->walk_cell(column, r);
    };
    const auto walk = [&](WalkColumn column, std::size_t r) {
        return walk_cell(walk_column_of(column), r);
    };
    // The year's withdrawal rate, from WITHDRAWAL_RATES by the year.
    const auto withdrawal = [&](std::size_t r) {
        return "INDEX(WITHDRAWAL_RATES," + cell_ref(0, r) + ")";
    };
    const std::string rate = walk_cell(rate_column, row);
    // The chance of staying in force through the year of sheet row r: (1 - q)
    // and, with withdrawals, times (1 - w).
    const auto staying = [&](std::size_t r) {
        const std::string dying = "(1-" + walk_cell(rate_column, r) + ")";
        return layout.withdrawals() ? "(" + dying + "*(1-" + withdrawal(r) + "))" : dying;
    };
    switch (figure) {
    case ProfitFigure::InForce:
        return t == 0
                   ? "=1"
                   : "=" + before(profit_column_of(ProfitFigure::InForce)) + "*" + staying(row - 1);
    case ProfitFigure::CashFlow:
        return "=(" + walk(WalkColumn::NonAllocation, row) + "+" + walk(WalkColumn::Spread, row) +
               ")-" + walk(WalkColumn::Expenses, row);
    case ProfitFigure::Surrender:
        return "=((1-" + rate + ")*" + withdrawal(row) + ")*" +
               kept_on_surrender(walk(WalkColumn::UnitFund, row), basis.penalty);
    case ProfitFigure::Profit:
        return "=((1+STERLING_I)*" + at(ProfitFigure::CashFlow) + "+" + walk(WalkColumn::Amc, row) +
               ")-" + walk(WalkColumn::DeathBenefit, row) +
               (layout.withdrawals() ? "+" + at(ProfitFigure::Surrender) : "");
    case ProfitFigure::Reserve: {
        if (t + 1 == years)
            return "=0";
        const std::string next_reserve = cell_ref(profit_column_of(ProfitFigure::Reserve), row + 1);
        const std::string next_profit = cell_ref(profit_column_of(ProfitFigure::Profit), row + 1);
        return "=IF(ZEROISE,MAX(0,(" + staying(row + 1) + "*" + next_reserve + "-" + next_profit +
               ")/(1+STERLING_I)),0)";
    }
    case ProfitFigure::ProfitAfterReserves: {
        const std::string net =
            at(ProfitFigure::Profit) + "-" + staying(row) + "*" + at(ProfitFigure::Reserve);
        const std::string with_reserves =
            t == 0 ? net
                   : "IF(" + before(profit_column_of(ProfitFigure::Reserve)) + ">0,0," + net + ")";
        return "=IF(ZEROISE," + with_reserves + "," + at(ProfitFigure::Profit) + ")";
    }
    case ProfitFigure::Signature:
        return "=" + at(ProfitFigure::InForce) + "*" + at(ProfitFigure::ProfitAfterReserves);
    case ProfitFigure::Discount:
        return "=" +
               (t == 0 ? std::string("1") : before(profit_column_of(ProfitFigure::Discount))) +
               "/(1+RISK_DISCOUNT)";
    case ProfitFigure::DiscountedSignature:
        return "=" + at(ProfitFigure::Signature) + "*" + at(ProfitFigure::Discount);
    case ProfitFigure::CumulativeNpv:
        return t == 0 ? "=" + at(ProfitFigure::DiscountedSignature)
                      : "=" + before(profit_column_of(ProfitFigure::CumulativeNpv)) + "+" +
                            at(ProfitFigure::DiscountedSignature);
    }
    throw std::logic_error("no such profit figure");
}

std::string ProfitFormulas::epv_so_far() const {
    const std::size_t t = t_;
    const std::size_t row = t + 1;
    const auto at = [&](ProfitFigure column) { return cell_ref(layout_.column_of(column), row); };
    const auto before = [&](std::size_t column) { return cell_ref(column, row - 1); };
    return t == 0 ? "=PREMIUMS*" + at(ProfitFigure::InForce)
                  : "=" + before(layout_.epv_column()) + "+(PREMIUMS*" + at(ProfitFigure::InForce) +
                        ")*" + before(layout_.column_of(ProfitFigure::Discount));
}

std::string ProfitFormulas::signature_sign() const {
    const std::size_t t = t_;
    const std::size_t row = t + 1;
    const auto at = [&](ProfitFigure column) { return cell_ref(layout_.column_of(column), row); };
    const auto before = [&](std::size_t column) { return cell_ref(column, row - 1); };
    // The signature's sign, zeros skipped.
    const std::string signature = at(ProfitFigure::Signature);
    return t == 0 ? "=SIGN(" + signature + ")"
                  : "=IF(" + signature + "=0," + before(layout_.sign_column()) + ",SIGN(" +
                        signature + "))";
}

// ---- Number formats ---------------------------------------------------------

// A literal in a number format: quoted, a quote itself escaped.
std::string format_literal(std::string_view text) {
    std::string code;
    std::string run;
    const auto flush = [&] {
        if (!run.empty())
            code += "\"" + run + "\"";
        run.clear();
    };
    for (const char c : text) {
        if (c == '"') {
            flush();
            code += "\\\"";
        } else {
            run += c;
        }
    }
    flush();
    return code;
}

// A currency layout (currency_patterns.h) as a number format section.
std::string format_section(std::string_view layout, std::string_view digits,
                           const NumberSettings& settings) {
    std::string code;
    std::string literal;
    for (const char c : layout) {
        if (c == 'C') {
            literal += settings.currency_symbol;
        } else if (c == 'S') {
            code += format_literal(literal) + std::string(digits);
            literal.clear();
        } else {
            literal += c;
        }
    }
    return code + format_literal(literal);
}

std::string_view layout_or_digits(std::span<const std::string_view> layouts, int pattern) {
    return pattern >= 0 && static_cast<std::size_t>(pattern) < layouts.size()
               ? layouts[static_cast<std::size_t>(pattern)]
               : std::string_view("S");
}

// The locale's currency format: the positive pattern, then the negative one
// (which shows the amount without its sign, so the layout's own sign).
std::string currency_format(std::string_view digits, const NumberSettings& settings) {
    return format_section(
               layout_or_digits(positive_currency_layouts, settings.positive_currency_pattern),
               digits, settings) +
           ";" +
           format_section(
               layout_or_digits(negative_currency_layouts, settings.negative_currency_pattern),
               digits, settings);
}

// Pound text: the pound sign before the general number, its sign after it.
constexpr std::string_view pound_format = "\"\u00a3\"General;\"\u00a3-\"General";

// ---- Writing ----------------------------------------------------------------

// libxlsxwriter writes its numbers with the C library's printf, which
// follows LC_NUMERIC: while a workbook is written, this thread's numbers
// are the C locale's, whatever the user's locale.
class CNumbers {
public:
    CNumbers()
        : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(static_cast<locale_t>(0))))) {
        if (c_ != static_cast<locale_t>(0))
            old_ = uselocale(c_);
    }
    ~CNumbers() {
        if (c_ != static_cast<locale_t>(0)) {
            uselocale(old_);
            freelocale(c_);
        }
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t c_;
    locale_t old_ = static_cast<locale_t>(0);
};

// Where the workbook is made: in memory where the system can name a file
// there (a memory file, "/proc/self/fd/N"), else in a new file of the
// scratch folder; gone when done with, whatever happens.
class WorkbookFile {
public:
    explicit WorkbookFile(const std::string& scratch_folder) {
#if defined(__linux__)
        fd_ = ::memfd_create("unitfund-workbook", MFD_CLOEXEC);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
            if (::access(path_.c_str(), W_OK) == 0)
                return;
            ::close(fd_);
            fd_ = -1;
        }
#endif
        std::string name = scratch_folder + "/unitfund-XXXXXX.xlsx";
        fd_ = ::mkstemps(name.data(), 5);
        if (fd_ < 0)
            throw WorkbookError("the temporary folder \"" + scratch_folder +
                                "\": " + std::strerror(errno));
        path_ = name;
        named_ = true;
    }
    ~WorkbookFile() {
        if (named_)
            std::remove(path_.c_str());
        ::close(fd_);
    }
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    // The name the writer opens.
    const std::string& path() const {
        return path_;
    }

    // Why the writer could not go on, when the file would take no more: a
    // file-size limit ("File too large"), a full memory or disk.
    std::optional<std::string> full() const {
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            return std::nullopt;
        errno = 0;
        if (::pwrite(fd_, "x", 1, status.st_size) == 1)
            return std::nullopt;
        return std::string(std::strerror(errno != 0 ? errno : EIO));
    }

    // The whole workbook, once the writer has closed it.
    std::string bytes() const {
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            throw WorkbookError(std::strerror(errno));
        std::string text(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t got =
                ::pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw WorkbookError("the workbook could not be read back");
            done += static_cast<std::size_t>(got);
        }
        return text;
    }

private:
    int fd_ = -1;
    std::string path_;
    bool named_ = false;
};

// The first folder that takes a new file, for the writer's own scratch
// files (each is removed as soon as it is made, and so never left behind):
// the folder the workbook goes to, then the system's temporary folder
// (TMPDIR). None: the temporary folder and its reason.
std::string scratch_folder(const std::string& destination_folder) {
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        temporary = "/tmp";
    std::vector<std::string> folders;
    if (!destination_folder.empty())
        folders.push_back(destination_folder);
    folders.push_back(temporary.string());
    int reason = 0;
    for (const std::string& folder : folders) {
        std::string name = folder + "/.unitfund-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd >= 0) {
            ::close(fd);
            ::unlink(name.c_str());
            return folder;
        }
        reason = errno;
    }
    throw WorkbookError("the temporary folder \"" + folders.back() +
                        "\": " + std::strerror(reason));
}

// Why a folder takes no more: a short write there tells.
std::optional<std::string> folder_full(const std::string& folder) {
    std::string name = folder + "/.unitfund-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::string(std::strerror(errno));
    ::unlink(name.c_str());
    const std::string block(1 << 16, '\0');
    errno = 0;
    const bool written =
        ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    const int error = errno;
    ::close(fd);
    if (written)
        return std::nullopt;
    return std::string(std::strerror(error != 0 ? error : EIO));
}

// The library says what went wrong on standard error, in its own words
// ("[ERROR] ..."); the program says it in its own instead. While it lives,
// standard error goes nowhere.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nothing >= 0)
            ::dup2(nothing, STDERR_FILENO);
        if (nothing >= 0)
            ::close(nothing);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw WorkbookError(lxw_strerror(error));
}

// A row or a column as the library numbers them. One past the sheet's last
// is given as the library's first out of range, which it refuses (check),
// rather than cut to its narrower type and so wrapped round to another cell.
lxw_row_t sheet_row(std::size_t row) {
    return row < LXW_ROW_MAX ? static_cast<lxw_row_t>(row) : LXW_ROW_MAX;
}
lxw_col_t sheet_col(std::size_t column) {
    return column < LXW_COL_MAX ? static_cast<lxw_col_t>(column) : LXW_COL_MAX;
}

// A workbook being written, closed (and so freed) whatever happens.
class Book {
public:
    Book(const std::string& path, const std::string& scratch_folder)
        : scratch_folder_(scratch_folder) {
        lxw_workbook_options options{};
        options.tmpdir = scratch_folder_.data();
        book_ = workbook_new_opt(path.c_str(), &options);
        if (book_ == nullptr)
            throw WorkbookError("the workbook could not be started");
    }
    ~Book() {
        if (book_ != nullptr) {
            const QuietStandardError quiet;
            workbook_close(book_);
        }
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    lxw_workbook* get() const { return book_; }
    // Writes the file; what stopped it, when something did.
    lxw_error close() {
        lxw_workbook* const book = book_;
        book_ = nullptr;
        const QuietStandardError quiet;
        return workbook_close(book);
    }

private:
    std::string scratch_folder_; // the library keeps the pointer
    lxw_workbook* book_ = nullptr;
};

lxw_color_t colour_of(std::string_view hex) {
    return static_cast<lxw_color_t>(std::strtoul(std::string(hex.substr(1)).c_str(), nullptr, 16));
}

// What a cell shows of a typed text: the text whole, or a long one's
// first bytes (cut between characters) and its length.
std::string shown_text(const std::string& text) {
    if (text.size() <= longest_cell_text)
        return text;
    std::size_t cut = longest_cell_text;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "\u2026 (" + std::to_string(text.size()) + " bytes in all)";
}

struct Formats {
    lxw_format* header;
    lxw_format* pound;
    lxw_format* whole_currency;
    lxw_format* currency;
    lxw_format* text;
    lxw_format* guide;
};

Formats make_formats(lxw_workbook* book, const NumberSettings& settings) {
    Formats formats{};
    formats.header = workbook_add_format(book);
    format_set_bold(formats.header);
    format_set_bottom(formats.header, LXW_BORDER_THIN);
    format_set_bg_color(formats.header, 0xE9EEF2);
    formats.pound = workbook_add_format(book);
    format_set_num_format(formats.pound, std::string(pound_format).c_str());
    formats.whole_currency = workbook_add_format(book);
    format_set_num_format(formats.whole_currency, currency_format("#,##0", settings).c_str());
    formats.currency = workbook_add_format(book);
    format_set_num_format(formats.currency, currency_format("#,##0.00", settings).c_str());
    formats.text = workbook_add_format(book);
    format_set_num_format(formats.text, "@");
    format_set_font_name(formats.text, "Liberation Mono");
    formats.guide = workbook_add_format(book);
    format_set_italic(formats.guide);
    format_set_text_wrap(formats.guide);
    format_set_align(formats.guide, LXW_ALIGN_VERTICAL_TOP);
    return formats;
}

// A header cell, its note, and a column as wide as the header's name needs.
void header(lxw_worksheet* sheet, std::size_t column, std::string_view text, std::string_view note,
            const Formats& formats) {
    const auto col = sheet_col(column);
    check(worksheet_set_column(sheet, col, col,
                               std::max(12.0, static_cast<double>(text.size()) + 3), nullptr));
    check(worksheet_write_string(sheet, 0, col, std::string(text).c_str(), formats.header));
    if (!note.empty()) {
        lxw_comment_options options{};
        options.width = 360;
        options.height = 150;
        check(worksheet_write_comment_opt(sheet, 0, col, std::string(note).c_str(), &options));
    }
}

void formula(lxw_worksheet* sheet, std::size_t row, std::size_t column, const std::string& text,
             lxw_format* format, double value) {
    check(worksheet_write_formula_num(sheet, sheet_row(row), sheet_col(column), text.c_str(),
                                      format, value));
}

void define_name(lxw_workbook* book, std::string_view name, const std::string& range) {
    check(workbook_define_name(book, std::string(name).c_str(), ("=" + range).c_str()));
}

// Printed, or made a PDF of: landscape A4, as wide as one page, with the
// spreadsheet's grid and its row and column headings, the header row on
// every page.
void page_setup(lxw_worksheet* sheet, bool header_row) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
    worksheet_print_row_col_headers(sheet);
    if (header_row)
        check(worksheet_repeat_rows(sheet, 0, 0));
}

void write_assumptions(lxw_workbook* book, lxw_worksheet* sheet, const WorkbookContent& content,
                       const Formats& formats) {
    header(sheet, caption_column, "Box", "", formats);
    header(sheet, value_column, "Value",
           "The number the program read from the text, named after its field (PREMIUMS, ...). "
           "Change it, and every figure of the walk and the profit test follows; the term "
           "fixes how many years the workbook has, so changing it changes nothing.",
           formats);
    header(sheet, text_column, "Text as typed", "", formats);
    const Assumptions& a = content.assumptions;
    for (const AssumptionInfo& info : assumption_infos) {
        const auto box = static_cast<std::size_t>(info.box);
        const auto row = sheet_row(first_box_row + box);
        const bool money = info.form == AssumptionForm::Money;
        check(worksheet_write_string(sheet, row, caption_column, std::string(info.caption).c_str(),
                                     nullptr));
        check(worksheet_write_number(sheet, row, value_column, info.value(a),
                                     money ? formats.pound : nullptr));
        check(worksheet_write_string(sheet, row, text_column,
                                     shown_text(content.texts[box]).c_str(), formats.text));
        define_name(book, info.cell_name,
                    std::string(assumptions_sheet) + "!$B$" + std::to_string(row + 1));
    }
    const auto risk_row = sheet_row(risk_discount_row);
    check(worksheet_write_string(sheet, risk_row, caption_column, "Risk discount rate", nullptr));
    check(worksheet_write_number(sheet, risk_row, value_column, content.profit.basis.risk_discount,
                                 nullptr));
    check(worksheet_write_string(sheet, risk_row, text_column,
                                 shown_text(content.risk_discount_text).c_str(), formats.text));
    define_name(book, "RISK_DISCOUNT",
                std::string(assumptions_sheet) + "!$B$" + std::to_string(risk_row + 1));

    const auto zeroise = sheet_row(zeroise_row);
    check(
        worksheet_write_string(sheet, zeroise, caption_column, "Hold reserves (zeroise)", nullptr));
    check(worksheet_write_boolean(sheet, zeroise, value_column, content.profit.basis.zeroise,
                                  nullptr));
    lxw_comment_options options{};
    options.width = 300;
    options.height = 80;
    check(worksheet_write_comment_opt(
        sheet, zeroise, value_column,
        "TRUE: the profit test holds the non-unit reserves that remove every loss after year 1; "
        "FALSE: it holds none.",
        &options));
    define_name(book, "ZEROISE",
                std::string(assumptions_sheet) + "!$B$" + std::to_string(zeroise + 1));
    const Basis& basis = content.basis;
    const bool withdrawals = content.profit.test && content.profit.test->withdrawals;
    if (withdrawals && basis.penalty.kind != SurrenderPenalty::Kind::None) {
        const bool amount = basis.penalty.kind == SurrenderPenalty::Kind::Amount;
        const auto row = sheet_row(penalty_row);
        check(worksheet_write_string(sheet, row, caption_column,
                                     amount ? "Surrender penalty (an amount)"
                                            : "Surrender charge (a rate of the value)",
                                     nullptr));
        check(worksheet_write_number(sheet, row, value_column, basis.penalty.value,
                                     amount ? formats.pound : nullptr));
        define_name(book, amount ? "SURRENDER_PENALTY" : "SURRENDER_CHARGE",
                    std::string(assumptions_sheet) + "!$B$" + std::to_string(row + 1));
    }
    // The guide wraps in a cell as wide as the first four columns, so that
    // none of it is hidden behind the mortality table.
    const auto guide = sheet_row(guide_row);
    const bool by_year = !basis.allocations.empty() || !basis.expenses.empty() || withdrawals;
    const std::string guide_text =
        std::string("Every figure on the other sheets is a formula of these values and of Q: type "
                    "another value, flip ZEROISE, ") +
        (by_year ? "change a rate or an amount by policy year, " : "") +
        "or paste a mortality table over Q." +
        (basis.death_benefit == DeathBenefitForm::SumPlusFund
             ? " The death benefit is the sum assured plus the fund."
             : "");
    check(worksheet_merge_range(sheet, guide, caption_column, guide, sheet_col(guide_last_column),
                                guide_text.c_str(), formats.guide));
    check(worksheet_set_row(sheet, guide, 48, nullptr));

    // The basis's lists, one row a policy year, as the walk uses them: the
    // last entry of a list repeated, a withdrawal rate 0 after the list and
    // in the year of maturity.
    if (by_year) {
        const std::size_t term = content.rows.size();
        header(sheet, by_year_column, "Policy year", "", formats);
        std::size_t column = by_year_column + 1;
        const auto list = [&](std::string_view title, std::string_view name, std::string_view note,
                              const auto& value_in_year, lxw_format* format) {
            header(sheet, column, title, note, formats);
            for (std::size_t t = 0; t < term; ++t)
                check(worksheet_write_number(
                    sheet, sheet_row(first_year_row + t), sheet_col(column),
                    value_in_year(static_cast<std::int32_t>(t + 1)), format));
            define_name(book, name,
                        absolute_range(assumptions_sheet, column, first_year_row,
                                       first_year_row + term - 1));
            ++column;
        };
        for (std::size_t t = 0; t < term; ++t)
            check(worksheet_write_number(sheet, sheet_row(first_year_row + t),
                                         sheet_col(by_year_column), static_cast<double>(t + 1),
                                         nullptr));
        if (!basis.allocations.empty())
            list(
                "Allocation rate", "ALLOCATION_RATES",
                "ALLOCATION_RATES: the allocation rate of each policy year, in place of "
                "ALLOCATION1 and ALLOCATION2.",
                [&](std::int32_t year) { return *repeating_entry(basis.allocations, year); },
                nullptr);
        if (!basis.expenses.empty())
            list(
                "Expenses", "EXPENSES_BY_YEAR",
                "EXPENSES_BY_YEAR: the expenses of each policy year, paid after investing, in "
                "place of INITIAL_E, RENEWAL_E and INCREASE_E.",
                [&](std::int32_t year) { return *repeating_entry(basis.expenses, year); },
                formats.pound);
        if (withdrawals)
            list(
                "Withdrawal rate", "WITHDRAWAL_RATES",
                "WITHDRAWAL_RATES: the rate of withdrawal at each year's end, after deaths, of "
                "those still in force; 0 in the last year, when the policy matures.",
                [&](std::int32_t year) {
                    return withdrawal_rate_in_year(basis, year, static_cast<std::int32_t>(term));
                },
                nullptr);
    }

    header(sheet, age_column, "Age", "", formats);
    header(sheet, q_column, "Q",
           "The mortality table: the yearly probability of death at each age, 0 to 100, as the "
           "program holds it. Paste a real table over it; the ages beside it must stay.",
           formats);
    // The basis's rates; an age it gives none reads "none", so that a policy
    // reaching it fails in the spreadsheet as in the program.
    const MortalityRates rates = mortality_rates(basis.mortality);
    for (std::size_t age = 0; age < mortality_table_size; ++age) {
        const auto row = sheet_row(first_age_row + age);
        check(worksheet_write_number(sheet, row, age_column, static_cast<double>(age), nullptr));
        if (basis.mortality.is_design())
            check(worksheet_write_number(sheet, row, q_column, a.Q[age], nullptr));
        else if (rates.q[age])
            check(worksheet_write_number(sheet, row, q_column, *rates.q[age], nullptr));
        else
            check(worksheet_write_string(sheet, row, q_column, "none", nullptr));
    }
    const std::size_t last_age_row = first_age_row + mortality_table_size - 1;
    define_name(book, "Q",
                absolute_range(assumptions_sheet, q_column, first_age_row, last_age_row));
    define_name(book, "Q_AGE",
                absolute_range(assumptions_sheet, age_column, first_age_row, last_age_row));

    check(worksheet_set_column(sheet, caption_column, caption_column, 28, nullptr));
    check(worksheet_set_column(sheet, text_column, text_column, 18, nullptr));
    page_setup(sheet, true);
}

lxw_format* walk_format(const AmountColumn& column, const Formats& formats) {
    return text_form(column.amount) == TextForm::Pound ? formats.pound : formats.whole_currency;
}

void write_walk(lxw_worksheet* sheet, const WorkbookContent& content, const Formats& formats) {
    header(sheet, 0, year_column.title, year_column.note, formats);
    for (const AmountColumn& column : amount_columns)
        header(sheet, walk_column_of(column.column), column.title, column.note_on(content.basis),
               formats);
    header(sheet, rate_column, mortality_rate_column.title, mortality_rate_column.note, formats);
    for (std::size_t t = 0; t < content.rows.size(); ++t) {
        const YearRow& row = content.rows[t];
        const WalkCells cells(t);
        formula(sheet, t + 1, 0, year_column.formula(cells), nullptr, row.year);
        for (const AmountColumn& column : amount_columns)
            formula(sheet, t + 1, walk_column_of(column.column),
                    column.formula_on(content.basis, cells), walk_format(column, formats),
                    row.*column.value);
        formula(sheet, t + 1, rate_column, mortality_rate_column.formula(cells), nullptr,
                row.mortality_rate);
    }
    worksheet_freeze_panes(sheet, 1, 1);
    page_setup(sheet, true);
}

lxw_format* profit_format(ProfitFigure figure, const Formats& formats) {
    return figure == ProfitFigure::InForce || figure == ProfitFigure::Discount ? nullptr
                                                                               : formats.currency;
}

// The guess IRR starts its iteration from: the program's own IRR, where
// there is one. From the spreadsheet's usual 10 % a signature whose rate is
// far below 0 leads the iteration to another root (below -100 %) or none.
std::string irr_guess(const ProfitTest& test) {
    return test.irr ? "," + shortest_text(*test.irr) : std::string();
}

constexpr std::array<std::string_view, summary_figure_count> summary_notes = {
    "The last cumulative NPV.",
    "The last cumulative EPV of the premiums.",
    "NPV / EPV of premiums; none when the EPV is 0.",
    "The spreadsheet's own IRR of the signatures, which it finds by iteration from the "
    "program's IRR as its guess, so its last digits may differ from the program's; given only "
    "when the signature changes sign exactly once (the row below), none otherwise.",
    "The first year from which the cumulative NPV stays at 0 or above: the year after the last "
    "one below 0; none when the last is below 0.",
};

// A chart's line in one of the report's colours (svg_chart.h), told apart
// by its dash and its marker too, whose outline is solid.
void styled(lxw_chart_series* series, std::string_view colour, std::uint8_t dash,
            std::uint8_t marker) {
    lxw_chart_line line{};
    line.color = colour_of(colour);
    line.width = 2.25;
    line.dash_type = dash;
    chart_series_set_line(series, &line);
    chart_series_set_marker_type(series, marker);
    chart_series_set_marker_size(series, 6);
    lxw_chart_fill fill{};
    fill.color = line.color;
    chart_series_set_marker_fill(series, &fill);
    line.dash_type = LXW_CHART_LINE_DASH_SOLID;
    chart_series_set_marker_line(series, &line);
}

// A summary figure's formula, with the program's value; "none" for a
// figure that does not exist (no value).
void write_summary_value(lxw_worksheet* sheet, std::size_t row, std::size_t summary_value_column,
                         const std::string& text, lxw_format* format, const double* value) {
    if (value != nullptr) {
        formula(sheet, row, summary_value_column, text, format, *value);
    } else {
        check(worksheet_write_formula_str(sheet, sheet_row(row), sheet_col(summary_value_column),
                                          text.c_str(), format, "none"));
    }
}

void write_profit(lxw_workbook* book, lxw_worksheet* sheet, const WorkbookContent& content,
                  const Formats& formats, const NumberSettings& settings) {
    const ProfitTest& test = *content.profit.test;
    const std::size_t years = test.rows.size();
    const ProfitLayout layout(test.withdrawals);
    const std::vector<ProfitColumn>& columns = layout.columns();
    const auto profit_column_of = [&](ProfitFigure figure) { return layout.column_of(figure); };
    const std::size_t epv_column = layout.epv_column();
    const std::size_t sign_column = layout.sign_column();
    const std::size_t summary_name_column = layout.summary_name_column();
    const std::size_t summary_value_column = layout.summary_value_column();
    const std::size_t summary_title_column = layout.summary_title_column();
    header(sheet, 0, year_column.title, year_column.note, formats);
    for (std::size_t c = 0; c < columns.size(); ++c)
        header(sheet, c + 1, profit_figure_name(columns[c].kind), profit_note(columns[c].name),
               formats);
    header(sheet, epv_column, "EPV of premiums so far", epv_note, formats);
    header(sheet, sign_column, "Sign of the signature", sign_note, formats);

    double epv = 0;
    double sign = 0;
    for (std::size_t t = 0; t < years; ++t) {
        const ProfitRow& row = test.rows[t];
        const ProfitFormulas formulas(t, years, layout, content.basis);
        formula(sheet, t + 1, 0, formulas.year(), nullptr, row.year);
        for (std::size_t c = 0; c < columns.size(); ++c)
            formula(sheet, t + 1, c + 1, formulas.figure(columns[c].kind),
                    profit_format(columns[c].kind, formats), row.*columns[c].figure);
        // The running totals as the profit test adds them up.
        const double at_start = t == 0 ? 1 : test.rows[t - 1].discount;
        epv = epv + content.profit.basis.premiums * row.in_force * at_start;
        if (row.signature != 0)
            sign = row.signature < 0 ? -1 : 1;
        formula(sheet, t + 1, epv_column, formulas.epv_so_far(), formats.currency, epv);
        formula(sheet, t + 1, sign_column, formulas.signature_sign(), nullptr, sign);
    }

    header(sheet, summary_name_column, "name", "", formats);
    header(sheet, summary_value_column, "value", "", formats);
    header(sheet, summary_title_column, "", "", formats);
    check(worksheet_set_column(sheet, sheet_col(summary_name_column),
                               sheet_col(summary_name_column), 24, nullptr));
    check(worksheet_set_column(sheet, sheet_col(summary_value_column),
                               sheet_col(summary_value_column), 18, nullptr));
    const std::string last = std::to_string(years + 1);
    const auto column_range_at = [&](std::size_t column, std::size_t first) {
        const std::string letters = column_letters(column);
        return letters + std::to_string(first + 1) + ":" + letters + last;
    };
    const auto value_cell = [&](std::size_t row) { return cell_ref(summary_value_column, row); };
    const std::string npv_cell = value_cell(1 + static_cast<std::size_t>(ProfitSummary::Npv));
    const std::string epv_cell =
        value_cell(1 + static_cast<std::size_t>(ProfitSummary::EpvPremiums));
    const auto column_range = [&](ProfitFigure figure, std::size_t first) {
        return column_range_at(profit_column_of(figure), first);
    };
    const std::string last_npv =
        column_letters(profit_column_of(ProfitFigure::CumulativeNpv)) + last;
    for (std::size_t s = 0; s < summary_lines.size(); ++s) {
        const SummaryLine& line = summary_lines[s];
        const std::size_t row = 1 + s;
        check(worksheet_write_string(sheet, sheet_row(row), sheet_col(summary_name_column),
                                     std::string(line.name).c_str(), nullptr));
        check(worksheet_write_string(sheet, sheet_row(row), sheet_col(summary_title_column),
                                     std::string(line.title).c_str(), nullptr));
        lxw_comment_options options{};
        options.width = 320;
        options.height = 110;
        check(worksheet_write_comment_opt(sheet, sheet_row(row), sheet_col(summary_value_column),
                                          std::string(summary_notes[s]).c_str(), &options));
        switch (line.figure) {
        case ProfitSummary::Npv:
            write_summary_value(sheet, row, summary_value_column, "=" + last_npv, formats.currency,
                                &test.npv);
            break;
        case ProfitSummary::EpvPremiums:
            write_summary_value(sheet, row, summary_value_column,
                                "=" + column_letters(epv_column) + last, formats.currency,
                                &test.epv_premiums);
            break;
        case ProfitSummary::Margin:
            write_summary_value(sheet, row, summary_value_column,
                                "=IF(" + epv_cell + "=0,\"none\"," + npv_cell + "/" + epv_cell +
                                    ")",
                                nullptr, test.margin ? &*test.margin : nullptr);
            break;
        case ProfitSummary::Irr:
            write_summary_value(sheet, row, summary_value_column,
                                "=IF(" + value_cell(sign_changes_row) + "=1,IRR(" +
                                    column_range(ProfitFigure::Signature, 1) + irr_guess(test) +
                                    "),\"none\")",
                                nullptr, test.irr ? &*test.irr : nullptr);
            break;
        case ProfitSummary::PaybackYear: {
            const double year = test.payback_year.value_or(0);
            write_summary_value(sheet, row, summary_value_column,
                                "=IF(" + last_npv + "<0,\"none\",SUMPRODUCT(MAX((" +
                                    column_range(ProfitFigure::CumulativeNpv, 1) + "<0)*" +
                                    column_range_at(0, 1) + "))+1)",
                                nullptr, test.payback_year ? &year : nullptr);
            break;
        }
        }
    }
    // How often the signature changes sign: the IRR needs exactly one.
    const auto changes_row = sheet_row(sign_changes_row);
    check(worksheet_write_string(sheet, changes_row, sheet_col(summary_name_column),
                                 "signature_sign_changes", nullptr));
    check(worksheet_write_string(sheet, changes_row, sheet_col(summary_title_column),
                                 "Changes of sign of the signature, zeros skipped", nullptr));
    const std::string signs = column_letters(sign_column);
    formula(sheet, sign_changes_row, summary_value_column,
            years < 2 ? std::string("=0")
                      : "=SUMPRODUCT((" + signs + "3:" + signs + last + "*" + signs + "2:" + signs +
                            std::to_string(years) + "<0)*1)",
            nullptr, test.signature_sign_changes);

    check(worksheet_set_column(sheet, sheet_col(summary_title_column),
                               sheet_col(summary_title_column), 36, nullptr));
    worksheet_freeze_panes(sheet, 1, 1);
    page_setup(sheet, false);

    // The charts, as the report draws them: the two funds at the year's end,
    // each a line of its own colour, dash and marker, and beneath them the
    // signature as bars on an axis of its own, so that a year's few pounds
    // show beside funds of thousands (libxlsxwriter 1.1.4 has no secondary
    // axis in one chart).
    const auto row_count = sheet_row(years);
    const std::string walk_name(walk_sheet);
    const std::string profit_name(profit_sheet);
    const std::string axis_format = currency_format("#,##0", settings);
    const auto series = [&](lxw_chart* chart, const std::string& sheet_name, std::size_t column,
                            const char* title) {
        lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(s, walk_name.c_str(), 1, 0, row_count, 0);
        chart_series_set_values(s, sheet_name.c_str(), 1, sheet_col(column), row_count,
                                sheet_col(column));
        chart_series_set_name(s, title);
        return s;
    };
    const auto axes = [&](lxw_chart* chart, const char* title) {
        chart_title_set_name(chart, title);
        lxw_chart_axis* x_axis = chart_axis_get(chart, LXW_CHART_AXIS_TYPE_X);
        chart_axis_set_name(x_axis, "Policy year");
        chart_axis_set_label_position(x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
        chart_axis_set_num_format(chart_axis_get(chart, LXW_CHART_AXIS_TYPE_Y),
                                  axis_format.c_str());
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    };

    lxw_chart* funds = workbook_add_chart(book, LXW_CHART_LINE);
    styled(series(funds, walk_name, walk_column_of(WalkColumn::UnitFund), "Unit fund"),
           unit_fund_colour, LXW_CHART_LINE_DASH_SOLID, LXW_CHART_MARKER_CIRCLE);
    styled(series(funds, walk_name, walk_column_of(WalkColumn::SterlingFund), "Sterling fund"),
           sterling_fund_colour, LXW_CHART_LINE_DASH_DASH, LXW_CHART_MARKER_SQUARE);
    axes(funds, "The two funds");
    lxw_chart_options place{};
    place.x_scale = 2;
    place.y_scale = 1.6;
    const auto first_chart_row = sheet_row(years + 2);
    check(worksheet_insert_chart_opt(sheet, first_chart_row, 0, funds, &place));

    lxw_chart* signature = workbook_add_chart(book, LXW_CHART_COLUMN);
    lxw_chart_series* bars = series(signature, profit_name,
                                    profit_column_of(ProfitFigure::Signature), "Profit signature");
    lxw_chart_fill fill{};
    fill.color = colour_of(signature_colour);
    chart_series_set_fill(bars, &fill);
    axes(signature, "The profit signature");
    // The funds' chart is 1.6 x 288 pixels high, 23 rows of 20: the
    // signature's starts a row below it.
    place.y_scale = 1.2;
    check(worksheet_insert_chart_opt(sheet, first_chart_row + 24, 0, signature, &place));
}

} // namespace

std::string_view assumption_cell_name(AssumptionBox box) {
    return assumption_infos[static_cast<std::size_t>(box)].cell_name;
}

std::variant<WorkbookContent, std::string>
workbook_content(const AssumptionTexts& texts, std::string_view risk_discount_text, bool zeroise,
                 const NumberSettings& settings, const Basis& basis) {
    PolicyWalk walk = walk_policy(texts, settings, {}, basis);
    if (walk.failure)
        return *walk.failure;
    ProfitRun profit = profit_test_of_walk(walk.rows, risk_discount_text, zeroise, settings);
    if (!profit.test)
        return profit.failure.value_or("");
    WorkbookContent content{.texts = texts,
                            .risk_discount_text = std::string(risk_discount_text),
                            .assumptions = getdata(texts, settings),
                            .rows = std::move(walk.rows),
                            .profit = std::move(profit),
                            .basis = basis};
    return content;
}

std::string xlsx_workbook(const WorkbookContent& content, const NumberSettings& settings,
                          const std::string& destination_folder) {
#if defined(__GLIBC__)
    // libxlsxwriter and zlib take a few hundred kilobytes for each part of
    // the workbook and give them back; glibc would return them to the system
    // every time, which costs more than writing the workbook. Kept, they are
    // taken again at no cost.
    static const bool kept = mallopt(M_TOP_PAD, 4 << 20) == 1;
    (void)kept;
#endif
    const std::string scratch = scratch_folder(destination_folder);
    const WorkbookFile file(scratch);
    {
        const CNumbers numbers;
        Book book(file.path(), scratch);
        const Formats formats = make_formats(book.get(), settings);
        lxw_worksheet* assumptions =
            workbook_add_worksheet(book.get(), std::string(assumptions_sheet).c_str());
        lxw_worksheet* walk = workbook_add_worksheet(book.get(), std::string(walk_sheet).c_str());
        lxw_worksheet* profit =
            workbook_add_worksheet(book.get(), std::string(profit_sheet).c_str());
        write_assumptions(book.get(), assumptions, content, formats);
        write_walk(walk, content, formats);
        write_profit(book.get(), profit, content, formats, settings);
        if (const lxw_error error = book.close(); error != LXW_NO_ERROR) {
            if (const std::optional<std::string> full = file.full())
                throw WorkbookError(*full);
            if (const std::optional<std::string> full = folder_full(scratch))
                throw WorkbookError("the temporary folder \"" + scratch + "\": " + *full);
            throw WorkbookError(lxw_strerror(error));
        }
    }
    return file.bytes();
}

} // namespace unitfund
