// The built-in templates' text form and their layout.
#include "report/model/RptTemplateText.h"

#include "report/model/Report.h"
#include "report/model/RptEdit.h"
#include "report/model/RptTextObj.h"

#include <memory>
#include <sstream>
#include <string>

namespace
{

// Cuts blanks, tabs and carriage returns from both ends, so a text with Windows line ends parses
// the same although getline stops at the newline alone. A string of nothing else returns early,
// because substr would throw if given npos as its start.
std::string Trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Returns at least one part, and keeps empty ones, so callers can judge an entry by its part
// count. "Qty | Quantity |" gives "Qty", "Quantity" and "", which makes a stray trailing bar count
// as a part of its own.
std::vector<std::string> SplitBars(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t bar = s.find('|', start);
        // When no bar is left, npos minus start is a huge count, which substr clamps to the end of
        // the string.
        parts.push_back(Trimmed(s.substr(start, bar - start)));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

// Page geometry in twips: A4 is 11906 x 16838; half-inch margins print on
// an ordinary printer.
constexpr int kA4Short = 11906;
constexpr int kA4Long = 16838;
// Taken off both sides, this leaves 10466 twips to print on in portrait and 15398 in landscape.
constexpr int kMargin = 720;
constexpr int kRowHeight = 340;
constexpr int kCaptionHeight = 380;

// The program's CJK sans font.
constexpr const char* kFontName = "黑体";

// Creates an object, gives it the shared font and hands it to the band, which owns it from then
// on. The returned reference points at the object inside the band, so callers can still change it,
// and settings such as the size 8 font are defaults they may override.
template <class T> T& Place(CRptSection& band, int nLeft, int nTop, int nWidth, int nHeight)
{
    auto p = std::make_unique<T>();
    p->m_nLeft = nLeft;
    // Callers give distances down from the band's top, while the stored coordinate grows upwards,
    // so 640 down is kept as -640.
    p->m_nTop = -nTop;
    p->m_nWidth = nWidth;
    p->m_nHeight = nHeight;
    p->m_strFontName = kFontName;
    p->m_nFontSize = 8;
    return static_cast<T&>(*band.AddObject(std::move(p)));
}

CRptLabel& PlaceLabel(CRptSection& band, const CString& strCaption, int nLeft, int nTop, int nWidth,
                      int nHeight)
{
    CRptLabel& label = Place<CRptLabel>(band, nLeft, nTop, nWidth, nHeight);
    label.m_strCaption = strCaption;
    return label;
}

CRptEdit& PlaceField(CRptSection& band, const CString& strField, int nLeft, int nTop, int nWidth,
                     int nHeight)
{
    CRptEdit& edit = Place<CRptEdit>(band, nLeft, nTop, nWidth, nHeight);
    edit.m_strField = strField;
    return edit;
}

// A grid cell: an empty framed label, and the field inside it kept off the
// frame (text objects carry no inner margins of their own).
constexpr int kCellInset = 60;

// The frame and the field are two objects; the field is returned, so later formatting leaves the
// frame alone. A column 1000 wide starting at 2000 gets a frame from 2000 to 3000 and a field from
// 2060, 880 wide.
CRptEdit& PlaceCell(CRptSection& band, const CString& strField, int nLeft, int nWidth)
{
    PlaceLabel(band, CString(), nLeft, 0, nWidth, kRowHeight).m_nFrameType = 1;
    return PlaceField(band, strField, nLeft + kCellInset, 0, nWidth - 2 * kCellInset, kRowHeight);
}

// The field format and alignment of a column kind: text, dates, check
// boxes and page states to the left, numbers and money to the right.
void ShapeField(CRptEdit& edit, const CString& strKind)
{
    // Align modes count columns within rows, three to a row: 3 is middle left, 4 middle centre and
    // 5 middle right. This is the default that the numeric kinds replace below.
    edit.m_nAlignMode = 3;
    if (strKind == "Number")
    {
        edit.m_nFormat = 11;
        edit.m_nDecimals = 2;
        edit.m_nAlignMode = 5;
    }
    else if (strKind == "Money")
    {
        edit.m_nFormat = 8;
        edit.m_nAlignMode = 5;
    }
    else if (strKind == "Date")
        edit.m_nFormat = 12;
    else if (strKind == "Check")
        edit.m_nFormat = kRptYesNoFormat;
    else if (strKind == "State")
        edit.m_nFormat = kRptPageStateFormat;
    else
        edit.m_nFormat = 2;
}

// Kinds are matched by exact spelling and case. Parse relies on this check because ShapeField has
// no error path: a kind it doesn't know is formatted as Text.
bool IsKind(const std::string& s)
{
    return s == "Text" || s == "Number" || s == "Date" || s == "Money" || s == "Check" ||
           s == "State";
}

} // namespace

// Reads the entries line by line and checks how they fit together at the end, so their order in
// the text is free. Only the error is cleared at the start: columns, fields, capitals and signs
// are appended to what the object holds, so use a fresh object for each text. After FALSE, the
// entries before the bad line are still in the members.
BOOL CRptTemplateText::Parse(const CString& strText)
{
    m_strError.Empty();
    std::istringstream in(std::string(strText.GetString()));
    std::string line;
    int nLine = 0;
    while (std::getline(in, line))
    {
        // Counted before blank lines and remarks are skipped, so the number in an error message
        // matches the line in the text.
        ++nLine;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        // The first colon alone splits the line, so a value such as an SQL statement may hold more
        // colons. A line without one is a key with an empty value.
        const size_t colon = line.find(':');
        const std::string key = colon == std::string::npos ? line : Trimmed(line.substr(0, colon));
        const std::string value = colon == std::string::npos ? "" : Trimmed(line.substr(colon + 1));
        // Keys are case sensitive. Entries held in a single member, such as this one, take the
        // last value given. An Orientation with another word than the two allowed, or a Sign
        // without text, falls through to the unknown entry error.
        if (key == "Title")
            m_strTitle = value.c_str();
        else if (key == "Sql")
            m_strSql = value.c_str();
        else if (key == "Orientation" && (value == "Landscape" || value == "Portrait"))
            m_bLandscape = value == "Landscape";
        else if (key == "Column")
        {
            const std::vector<std::string> parts = SplitBars(value);
            // The size test comes first, so that parts[3] is read only when it exists.
            const bool bKind = parts.size() >= 4 && IsKind(parts[3]);
            // atoi gives 0 for text that isn't a number, which the width check below then rejects.
            const int nWidth = parts.size() >= 3 ? std::atoi(parts[2].c_str()) : 0;
            // "Qty | Quantity | 12 | Number | Total" passes with five parts. A fifth part must be
            // exactly "Total", so a trailing bar fails here. The caption may be empty, the field
            // name may not.
            if (!bKind || parts.size() > 5 || nWidth <= 0 || parts[0].empty() ||
                (parts.size() == 5 && parts[4] != "Total"))
            {
                m_strError.Format("line %d: a column is Field | Caption | Width | Kind [| Total]",
                                  nLine);
                return FALSE;
            }
            m_Columns.push_back(
                {parts[0].c_str(), parts[1].c_str(), nWidth, parts[3].c_str(), parts.size() == 5});
        }
        else if (key == "Field")
        {
            const std::vector<std::string> parts = SplitBars(value);
            // Header fields carry no width, as Build gives them fixed places, so exactly three
            // parts are needed.
            if (parts.size() != 3 || parts[0].empty() || !IsKind(parts[2]))
            {
                m_strError.Format("line %d: a field is Field | Caption | Kind", nLine);
                return FALSE;
            }
            m_Fields.push_back({parts[0].c_str(), parts[1].c_str(), parts[2].c_str()});
        }
        else if (key == "Detail")
            m_strDetailSql = value.c_str();
        else if (key == "Link" || key == "Capital")
        {
            // Link and Capital have the same shape, two parts that are both filled, and differ in
            // the message and in where they are stored. A second Link replaces the first, while
            // capitals add up.
            const std::vector<std::string> parts = SplitBars(value);
            if (parts.size() != 2 || parts[0].empty() || parts[1].empty())
            {
                m_strError.Format(key == "Link" ? "line %d: a link is LineField | PageField"
                                                : "line %d: a capital is Field | Caption",
                                  nLine);
                return FALSE;
            }
            if (key == "Link")
            {
                m_strLinkField = parts[0].c_str();
                m_strMainKeyField = parts[1].c_str();
            }
            else
                m_Capitals.push_back({parts[0].c_str(), parts[1].c_str(), "Money"});
        }
        else if (key == "Sign" && !value.empty())
            m_Signs.push_back(value.c_str());
        else
        {
            m_strError.Format("line %d: unknown entry \"%s\"", nLine, key.c_str());
            return FALSE;
        }
    }
    // Checked after the loop because a missing entry shows only once the whole text is read.
    if (m_strTitle.IsEmpty() || m_strSql.IsEmpty() || (m_Columns.empty() && m_Fields.empty()))
    {
        m_strError = "a template needs a Title, a Sql and at least one Column (a record form: "
                     "one Field)";
        return FALSE;
    }
    // The check above has made sure of at least one Field here, so IsRecord holds for what passes
    // this branch.
    if (m_Columns.empty())
    {
        // A record form: its fields and signatures, nothing of lines.
        if (IsPage() || !m_strLinkField.IsEmpty() || !m_Capitals.empty())
        {
            m_strError = "a record form has Fields and Signs, no Detail, Link or Capital, and a "
                         "page needs Columns";
            return FALSE;
        }
        return TRUE;
    }
    const bool bPageParts =
        !m_Fields.empty() || !m_strLinkField.IsEmpty() || !m_Capitals.empty() || !m_Signs.empty();
    // Detail is what makes a text a page, and then it needs a Link. Without Detail it is a list,
    // and any Field, Link, Capital or Sign is refused.
    if (IsPage() ? m_strLinkField.IsEmpty() : bPageParts)
    {
        m_strError = "a page needs a Detail and a Link, and a list has neither";
        return FALSE;
    }
    return TRUE;
}

// Expects a text that Parse has accepted. Distances are worked out from the paper constants, not
// asked from the report, so the paper size and orientation set here must stay in step with
// kA4Short and kA4Long.
void CRptTemplateText::Build(CReport& report, const Translate& translate) const
{
    report.SetPaperSize(9);
    report.SetOrientation(m_bLandscape ? 2 : 1);
    report.SetMargins(kMargin, kMargin, kMargin, kMargin);
    const int nPrintWidth = (m_bLandscape ? kA4Long : kA4Short) - 2 * kMargin;

    // Report header: the title, then the print date at the right.
    report.m_RptHeader.m_nHeight = 1000;
    CRptLabel& title =
        PlaceLabel(report.m_RptHeader, translate(m_strTitle), 0, 60, nPrintWidth, 520);
    title.m_nFontSize = 16;
    title.m_nBold = 1;
    title.m_nAlignMode = 4;
    // Caption and value are placed from the right edge: the caption ends 2000 before it and the
    // value starts 1900 before it, which leaves a gap of 100.
    PlaceLabel(report.m_RptHeader, translate("Print Date"), nPrintWidth - 3200, 640, 1200,
               kRowHeight)
        .m_nAlignMode = 5;
    PlaceField(report.m_RptHeader, "={date}", nPrintWidth - 1900, 640, 1900, kRowHeight)
        .m_nAlignMode = 3;

    // A page or a record form: its own row as the main data source, which
    // takes the editor's filter, and its fields two to a line.
    report.m_TopMainBody.m_nHeight = 60;
    // Hidden and without height unless capitals or signs turn it on again further down.
    report.m_nBottomMainBodyVisible = 0;
    report.m_BottomMainBody.m_nHeight = 0;
    report.m_nRptFooterVisible = 0;
    report.m_RptFooter.m_nHeight = 0;
    if (IsPage() || IsRecord())
    {
        auto pSource = std::make_unique<CRptDataSource>();
        pSource->m_nWidth = 600;
        pSource->m_nHeight = 300;
        // Set before the move into the band, since pSource is empty afterwards. The band owns the
        // source and the report is given a plain pointer to it. A list gets no main source; its
        // SQL goes to the sub-body in BuildRows.
        pSource->SetSQL(m_strSql);
        report.AddDataSource(
            static_cast<CRptDataSource*>(report.m_TopMainBody.AddObject(std::move(pSource))));
        const int nHalf = nPrintWidth / 2;
        // Wide enough for the longer English captions of the page forms
        // ("Customer Page Code"); as wide as the capital amount's caption.
        constexpr int nCaptionWidth = 2000;
        for (size_t i = 0; i < m_Fields.size(); ++i)
        {
            // Even indexes go left, odd ones right. On a portrait page field 3 gets left 5233 and
            // top 340, its value box starts at 7233 and is 3113 wide.
            const int nLeft = static_cast<int>(i % 2) * nHalf;
            // A record's values are framed, on lines spaced apart; a lone
            // last field runs to the right column's right edge.
            const int nTop = IsRecord() ? 100 + static_cast<int>(i / 2) * (kRowHeight + 100)
                                        : static_cast<int>(i / 2) * kRowHeight;
            // With five record fields the last has index 4: left 0, top 100 + 2 * 440 = 980, and a
            // box from 2000 that is 8346 wide in portrait.
            const bool bWhole = IsRecord() && i % 2 == 0 && i + 1 == m_Fields.size();
            const int nBox = nLeft + nCaptionWidth;
            // The 120 keeps a left value off the caption of the right column, and ends the right
            // column short of the margin.
            const int nBoxWidth = (bWhole ? nPrintWidth - 120 : nLeft + nHalf - 120) - nBox;
            PlaceLabel(report.m_TopMainBody, translate(m_Fields[i].strCaption), nLeft, nTop,
                       nCaptionWidth, kRowHeight)
                .m_nBold = 1;
            if (IsRecord())
                PlaceLabel(report.m_TopMainBody, CString(), nBox, nTop, nBoxWidth, kRowHeight)
                    .m_nFrameType = 1;
            const int nInset = IsRecord() ? kCellInset : 0;
            CRptEdit& field = PlaceField(report.m_TopMainBody, m_Fields[i].strField, nBox + nInset,
                                         nTop, nBoxWidth - 2 * nInset, kRowHeight);
            ShapeField(field, m_Fields[i].strKind);
            // Overrides the right alignment ShapeField gives numbers and money, so that a value
            // stands next to its caption. It has to come after that call.
            field.m_nAlignMode = 3;
        }
        report.m_TopMainBody.m_nHeight += 120;
    }
    // A record has no columns, so BuildRows would add a sub-body with nothing in it.
    if (IsRecord())
        report.m_nPageHeaderVisible = 0;
    else
        BuildRows(report, translate, nPrintWidth);

    // After a page's lines or a record's fields: the amounts in words, then
    // the signature lines side by side.
    if ((IsPage() || IsRecord()) && (!m_Capitals.empty() || !m_Signs.empty()))
    {
        report.m_nBottomMainBodyVisible = 1;
        CRptSection& bottom = report.m_BottomMainBody;
        // Running distance from the band's top. With one capital and two signs: the capital at
        // 120, the signs at 460 + 360 = 820, and a band height of 1160 + 120 = 1280.
        int nTop = 120;
        for (const CRptTemplateField& capital : m_Capitals)
        {
            PlaceLabel(bottom, translate(capital.strCaption), 0, nTop, 2000, kRowHeight).m_nBold =
                1;
            CRptEdit& amount =
                PlaceField(bottom, capital.strField, 2000, nTop, nPrintWidth - 2000, kRowHeight);
            // In words: capital numerals, or English words in English.
            amount.m_nFormat = 9;
            amount.m_nAlignMode = 3;
            nTop += kRowHeight;
        }
        // The test also guards the division by the number of signs.
        if (!m_Signs.empty())
        {
            nTop += 360;
            const int nEach = nPrintWidth / static_cast<int>(m_Signs.size());
            for (size_t i = 0; i < m_Signs.size(); ++i)
                PlaceLabel(bottom, translate(m_Signs[i]) + ": ____________",
                           static_cast<int>(i) * nEach, nTop, nEach, kRowHeight)
                    .m_nAlignMode = 3;
            nTop += kRowHeight;
        }
        bottom.m_nHeight = nTop + 120;
    }

    // Page footer: "page n of m", centred.
    report.m_PageFooter.m_nHeight = 500;
    // Ends at 460, inside the footer height of 500.
    PlaceField(report.m_PageFooter, "={curtotalpage}", 0, 120, nPrintWidth, kRowHeight)
        .m_nAlignMode = 4;
}

// The columns: their captions, a sub-body printing one line a row, and the
// totals under it.
void CRptTemplateText::BuildRows(CReport& report, const Translate& translate, int nPrintWidth) const
{
    // Column edges: the relative widths share the printable width.
    int nTotalWidth = 0;
    // Parse accepts only widths above 0, so with at least one column the sum is a valid divisor.
    for (const CRptTemplateColumn& column : m_Columns)
        nTotalWidth += column.nWidth;
    // Holds one entry more than there are columns: column i runs from edges[i] to edges[i + 1].
    std::vector<int> edges{0};
    int nSum = 0;
    for (const CRptTemplateColumn& column : m_Columns)
    {
        nSum += column.nWidth;
        // Each edge comes from the running sum, not from rounded widths added up, so neighbours
        // share an edge and the last one is exactly the printable width. Three equal columns over
        // 10466 give 3488, 6977 and 10466. The product is taken in long long because it can
        // outgrow an int.
        edges.push_back(static_cast<int>(static_cast<long long>(nPrintWidth) * nSum / nTotalWidth));
    }

    // The column captions, framed: a list's head every page, a page's head
    // its lines.
    CRptSubBody* pSub = report.AppendSubBody(std::make_unique<CRptSubBody>());
    // The report owns the sub-body; pSub stays in use for the rest of the method. The same caption
    // code serves both places, chosen here.
    CRptSection& captions = IsPage() ? pSub->m_Header : report.m_PageHeader;
    if (IsPage()) pSub->m_nHeaderVisible = 1;
    captions.m_nHeight = kCaptionHeight;
    for (size_t i = 0; i < m_Columns.size(); ++i)
    {
        CRptLabel& caption = PlaceLabel(captions, translate(m_Columns[i].strCaption), edges[i], 0,
                                        edges[i + 1] - edges[i], kCaptionHeight);
        caption.m_nBold = 1;
        caption.m_nAlignMode = 4;
        caption.m_nFrameType = 1;
    }
    // A page's captions went into the sub-body's header, so its page header is empty and is
    // hidden.
    if (IsPage()) report.m_nPageHeaderVisible = 0;

    // The rows: a sub-body over the list's SQL, which takes the list's
    // filter, or over the page's lines, linked to the page's row.
    if (IsPage())
    {
        // The lines' SQL is set together with the two names from the Link entry: the lines' own
        // column and the page's key column it is matched with.
        pSub->m_DataSource.SetSQL(m_strDetailSql);
        pSub->m_DataSource.m_strLinkField = m_strLinkField;
        pSub->m_DataSource.m_strMainKeyField = m_strMainKeyField;
    }
    else
        pSub->m_DataSource.SetSQL(m_strSql);
    pSub->m_Content.m_nHeight = kRowHeight;
    bool bTotals = false;
    for (size_t i = 0; i < m_Columns.size(); ++i)
    {
        CRptEdit& field =
            PlaceCell(pSub->m_Content, m_Columns[i].strField, edges[i], edges[i + 1] - edges[i]);
        // Set on the fields of the rows and of the totals, which belong to the sub-body. The
        // fields Build places in the main body keep the default.
        field.m_nDataSrcType = 1;
        ShapeField(field, m_Columns[i].strKind);
        bTotals = bTotals || m_Columns[i].bTotal;
    }
    // One Total column is enough for the footer, which then gets a cell under each column so that
    // the grid stays closed.
    if (bTotals)
    {
        pSub->m_nFooterVisible = 1;
        pSub->m_Footer.m_nHeight = kRowHeight;
        for (size_t i = 0; i < m_Columns.size(); ++i)
        {
            const int nWidth = edges[i + 1] - edges[i];
            if (m_Columns[i].bTotal)
            {
                CRptEdit& total =
                    PlaceCell(pSub->m_Footer, m_Columns[i].strField, edges[i], nWidth);
                total.m_nDataSrcType = 1;
                // Makes the field the column's sum, where the same field in the content band
                // prints a single row's value.
                total.m_nSummary = 3;
                total.m_nBold = 1;
                ShapeField(total, m_Columns[i].strKind);
                // ShapeField gives 2 to a Text column; a sum under such a column is shown with the
                // number format instead. Its left alignment stays.
                if (total.m_nFormat == 2) total.m_nFormat = 11;
                continue;
            }
            PlaceLabel(pSub->m_Footer, CString(), edges[i], 0, nWidth, kRowHeight).m_nFrameType = 1;
            // The word is left out when the first column is itself a total, because the branch
            // above has already continued. Its left is just the inset, as the first edge is 0.
            if (i == 0)
            {
                CRptLabel& word = PlaceLabel(pSub->m_Footer, translate("Total"), kCellInset, 0,
                                             nWidth - 2 * kCellInset, kRowHeight);
                word.m_nBold = 1;
                word.m_nAlignMode = 3;
            }
        }
    }
}
