#include "common/db/SqlForm.h"

#include "common/app/DBWinApp.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/FixedSix.h"
#include "platform/base/TextAddressHints.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
// What a form lifts to on one engine: the statement with a marker for each
// value, or nothing when some value does not lift.
struct FormShape
{
    bool bMade = false;
    bool bUsable = false;
    CString shape;
    // Where the connection keeps the shape's statement, once it ran.
    StatementTicket ticket;
};

struct FormEntry
{
    FormShape sqlite, postgres;
};

// The forms this thread has run; a routine has a few dozen.
constexpr size_t kForms = 512;

// Forms are found by their text as it stands, without a copy of it.
struct FormHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using FormMap = std::unordered_map<std::string, FormEntry, FormHash, std::equal_to<>>;

FormMap& ThreadForms()
{
    thread_local FormMap forms;
    return forms;
}

// Most forms are literals of the code: a form is found by the address of
// its text first (see TextAddressHints).
using FormHints = TextAddressHints<FormMap::value_type*>;

FormHints& ThreadFormHints()
{
    thread_local FormHints hints;
    return hints;
}

FormMap::value_type& FindForm(const char* pszForm)
{
    FormHints& hints = ThreadFormHints();
    if (FormMap::value_type* const* ppEntry = hints.Find(pszForm);
        ppEntry && std::strcmp((*ppEntry)->first.c_str(), pszForm) == 0)
        return **ppEntry;
    auto& forms = ThreadForms();
    auto it = forms.find(std::string_view(pszForm));
    if (it == forms.end())
    {
        if (forms.size() >= kForms)
        {
            forms.clear();
            hints.ForgetAll();
            // No hint leads to an entry that went.
            assert(!hints.Find(pszForm));
        }
        it = forms.emplace(pszForm, FormEntry()).first;
    }
    hints.Remember(pszForm, &*it);
    return *it;
}

CString FormText(const char* pszForm, const SqlFormValue* next, const SqlFormValue* end);

CString NumberText(double d)
{
    std::string text;
    AppendFixedSix(text, d);
    return CString(std::move(text));
}

// Lifts the form written with sample values: usable when every value became
// a bound value, in order, and the whole text is the one statement. A text
// always lifts to a marker with the text as its value, a "%f" number (which
// always has a point) to a marker with its digits as text: the sample's
// shape holds for every value.
void MakeShape(const char* pszForm, SqlFormValues values, SqlEngine engine, FormShape& out)
{
    out.bMade = true;
    std::vector<SqlFormValue> samples;
    for (const SqlFormValue& v : values)
        samples.push_back(v.IsText() ? SqlFormValue("a") : SqlFormValue(1.5));
    const CString strSample = FormText(pszForm, samples.data(), samples.data() + samples.size());
    try
    {
        const SqlShape shape = SqlLiftLiterals(strSample.str(), engine, {});
        // Blanks may follow the statement; nothing else may.
        const std::string& sample = strSample.str();
        if (sample.find_first_not_of(" \t\r\n", shape.statement.size()) != std::string::npos)
            return;
        if (!shape.bReusable || shape.nLifted != static_cast<int>(samples.size()) ||
            shape.values.size() != samples.size())
            return;
        for (size_t k = 0; k < samples.size(); ++k)
        {
            const CString expected = samples[k].IsText() ? CString("a") : NumberText(1.5);
            if (shape.values[k].vt != VT_BSTR || shape.values[k].bstrVal != expected) return;
        }
        out.shape = CString(shape.text);
        out.bUsable = true;
    }
    catch (const DataError&)
    {
        // The written text gives the error, if it has one.
    }
}

// What the form lifts to on the engine; nullptr when its values are to be
// written into the text.
FormShape* ShapeOf(const char* pszForm, SqlFormValues values, SqlEngine engine)
{
    for (const SqlFormValue& v : values)
        if (!v.IsText() && !std::isfinite(v.Number())) return nullptr;
    FormEntry& entry = FindForm(pszForm).second;
    FormShape& shape = engine == SqlEngine::Sqlite ? entry.sqlite : entry.postgres;
    if (!shape.bMade) MakeShape(pszForm, values, engine, shape);
    assert(shape.bMade && (!shape.bUsable || !shape.shape.IsEmpty()));
    return shape.bUsable ? &shape : nullptr;
}

// The bound values: a text as lifting takes it out of its quotes (up to a
// NUL, where SqlQuote stops), a number as the digits "%f" writes. The
// vector is the thread's spare one when it is free (a routine binds
// thousands of statements; a call made while another binds gets a new one)
// and goes back to be the spare.
class CBoundValues
{
public:
    explicit CBoundValues(SqlFormValues values) : m_values(std::move(Spare()))
    {
        // Taken: a call that binds meanwhile finds no spare and makes its own.
        assert(Spare().empty());
        // The spare's values are written over: their texts keep their room.
        m_values.resize(values.size());
        _variant_t* pBound = m_values.data();
        for (const SqlFormValue& v : values)
        {
            _variant_t& bound = *pBound++;
            bound.vt = VT_BSTR;
            if (v.IsText())
            {
                bound.bstrVal = v.Text();
                continue;
            }
            std::string& text = bound.bstrVal.str();
            text.clear();
            AppendFixedSix(text, v.Number());
        }
    }
    ~CBoundValues()
    {
        std::vector<_variant_t>& spare = Spare();
        if (spare.capacity() < m_values.capacity()) spare = std::move(m_values);
    }
    CBoundValues(const CBoundValues&) = delete;
    CBoundValues& operator=(const CBoundValues&) = delete;

    const std::vector<_variant_t>& Get() const { return m_values; }

private:
    static std::vector<_variant_t>& Spare()
    {
        thread_local std::vector<_variant_t> spare;
        return spare;
    }
    std::vector<_variant_t> m_values;
};

// The values as the texts they bind as (see CBoundValues), without copies:
// a text is its own characters, a number its "%f" digits written here. Not
// Ready when there are more values than it holds or a number is too large
// for the short form; CBoundValues then takes them.
class CFormTexts
{
public:
    explicit CFormTexts(SqlFormValues values)
    {
        if (values.size() > kValues) return;
        const char** pText = m_texts;
        char* pDigits = m_digits;
        for (const SqlFormValue& v : values)
        {
            if (v.IsText())
            {
                *pText++ = v.Text();
                continue;
            }
            const size_t n = WriteFixedSixShort(pDigits, v.Number());
            if (n == 0) return;
            pDigits[n] = '\0';
            *pText++ = pDigits;
            pDigits += n + 1;
        }
        m_nValues = values.size();
        m_bReady = true;
    }
    CFormTexts(const CFormTexts&) = delete;
    CFormTexts& operator=(const CFormTexts&) = delete;

    bool Ready() const { return m_bReady; }
    TextValues Get() const { return TextValues(m_texts, m_nValues); }

private:
    static constexpr size_t kValues = 16;
    const char* m_texts[kValues];
    char m_digits[kValues * (kFixedSixShort + 1)];
    size_t m_nValues = 0;
    bool m_bReady = false;
};

// A failure of the bound statement after which the written text is to be
// tried, as the connection tries it for a lifted text: one the binding may
// cause, with the caller's transaction still open.
bool TryWritten(const DataError& e, const Connection& connection, int nLevelBefore)
{
    return (e.Kind() == DataErrorKind::Syntax || e.Kind() == DataErrorKind::General) &&
           !(nLevelBefore > 0 && connection.GetTransactionLevel() == 0);
}
} // namespace

CString SqlFormText(const char* pszForm, SqlFormValues values)
{
    return FormText(pszForm, values.begin(), values.end());
}

namespace
{
CString FormText(const char* pszForm, const SqlFormValue* next, const SqlFormValue* end)
{
    std::string text;
    if (!pszForm) return CString();
    for (const char* p = pszForm; *p; ++p)
    {
        if (*p == '%' && (p[1] == 's' || p[1] == 'f') && next != end)
        {
            if (p[1] == 's')
                SqlQuoteAppend(text, next->IsText() ? next->Text() : "");
            else
                AppendFixedSix(text, next->IsText() ? 0 : next->Number());
            ++next;
            ++p;
            continue;
        }
        text.push_back(*p);
    }
    return CString(std::move(text));
}
} // namespace

BOOL ExecuteForm(const char* pszForm, SqlFormValues values, BOOL bShowErrors)
{
    if (!pszForm) return FALSE; // refused by FormWithName
    CWaitCursor wait;
    try
    {
        CheckUnexpectedDataFailure();
        CDBWinApp* pApp = GetDBApp();
        if (!pApp) _com_issue_error(E_POINTER);
        CADODatabase& db = pApp->GetDatabase();
        const ConnectionPtr& pConnection = db.GetConnection();
        FormShape* pShape = pConnection && pConnection->IsOpen()
                                ? ShapeOf(pszForm, values, pConnection->GetEngine())
                                : nullptr;
        if (pShape)
        {
            const int nLevel = pConnection->GetTransactionLevel();
            try
            {
                // Known to the connection as it stands, it runs with the
                // texts bound straight; else (its first run) with variants.
                const CFormTexts texts(values);
                long nChanged = 0;
                if (texts.Ready() && pConnection->ExecuteKnown(pShape->shape, texts.Get(), nChanged,
                                                               &pShape->ticket))
                    return TRUE;
                pConnection->Execute(pShape->shape, CBoundValues(values).Get());
                return TRUE;
            }
            catch (const DataError& e)
            {
                if (!TryWritten(e, *pConnection, nLevel))
                {
                    if (bShowErrors)
                    {
                        CString strDetail;
                        strDetail.Format("lpstrExec=%s", SqlFormText(pszForm, values).GetString());
                        db.ReportComError(e, "CADODatabase::Execute", strDetail);
                    }
                    return FALSE;
                }
            }
        }
        return db.Execute(SqlFormText(pszForm, values), {}, bShowErrors);
    }
    catch (const _com_error& e)
    {
        if (bShowErrors) ReportComError(e, "ExecuteSQL", "");
    }
    catch (...)
    {
        if (bShowErrors) ReportUnknownErrorContinue();
    }
    return FALSE;
}

namespace
{
// The shared steps of OpenForm and CFormRow::Open: with pRows, the bound
// statement's rows go there and pSet stays empty; without it (or when the
// form runs as its written text) pSet gets a recordset. False when the
// query cannot be opened (shown when bShowErrors).
bool OpenFormOn(const char* pszForm, SqlFormValues values, BOOL bShowErrors, RowSet* pRows,
                std::shared_ptr<Recordset>& pSet)
{
    if (!pszForm) return false; // refused by FormWithName
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return false;
    CADODatabase& db = pApp->GetDatabase();
    if (!db.IsOpen()) return false;
    const ConnectionPtr& pConnection = db.GetConnection();
    FormShape* pShape = ShapeOf(pszForm, values, pConnection->GetEngine());
    CWaitCursor wait;
    if (pShape)
    {
        const int nLevel = pConnection->GetTransactionLevel();
        try
        {
            if (pRows)
            {
                const CFormTexts texts(values);
                if (!texts.Ready() || !pConnection->QueryKnown(pShape->shape, texts.Get(), *pRows,
                                                               RowLock::None, &pShape->ticket))
                    pConnection->Query(pShape->shape, CBoundValues(values).Get(), *pRows,
                                       RowLock::None);
                if (!pRows->names) pRows->names = MakeColumnNames(pRows->columns.Get());
                return true;
            }
            pSet = std::make_shared<Recordset>();
            pSet->Open(pShape->shape, pConnection, CBoundValues(values).Get(), adOpenStatic,
                       adLockOptimistic);
            return true;
        }
        catch (const DataError& e)
        {
            pSet.reset();
            if (!TryWritten(e, *pConnection, nLevel))
            {
                if (bShowErrors) ReportComError(e, "OpenSet", "");
                return false;
            }
        }
        catch (const _com_error& e)
        {
            pSet.reset();
            if (bShowErrors) ReportComError(e, "OpenSet", "");
            return false;
        }
    }
    if (bShowErrors)
    {
        pSet = OpenSet(SqlFormText(pszForm, values));
        return pSet != nullptr;
    }
    try
    {
        pSet = std::make_shared<Recordset>();
        pSet->Open(SqlFormText(pszForm, values), pConnection, {}, adOpenStatic, adLockOptimistic);
        return true;
    }
    catch (const _com_error&)
    {
        pSet.reset();
        return false;
    }
}
} // namespace

const char* FormWithName(const char* pszPattern, const char* pszName)
{
    using FormsByName = std::map<std::pair<const char*, std::string>, CString>;
    thread_local FormsByName forms;
    if (!pszName) pszName = "";
    // The form made last for the pattern and the name at these addresses
    // (names are mostly literals too), checked against the name it was made
    // for; the map's entries stay where they are.
    thread_local TextAddressHints<const FormsByName::value_type*, 64> recent;
    const std::uint64_t nNameAt = reinterpret_cast<std::uintptr_t>(pszName);
    if (const FormsByName::value_type* const* ppRecent = recent.Find(pszPattern, nNameAt);
        ppRecent && std::strcmp((*ppRecent)->first.second.c_str(), pszName) == 0)
        return (*ppRecent)->second.GetString();
    const std::pair<const char*, std::string> key(pszPattern, pszName);
    auto it = forms.find(key);
    if (it == forms.end())
    {
        // The name goes into the statement as it stands: it is checked here,
        // once for the pattern and the name, and a form is kept only for a
        // plain name.
        if (!SqlIsPlainName(pszName)) return nullptr;
        CString strForm;
        // The name may stand more than once in the pattern.
        strForm.Format(pszPattern, key.second.c_str(), key.second.c_str(), key.second.c_str());
        it = forms.emplace(key, std::move(strForm)).first;
    }
    recent.Remember(pszPattern, &*it, nNameAt);
    return it->second.GetString();
}

std::shared_ptr<Recordset> OpenForm(const char* pszForm, SqlFormValues values, BOOL bShowErrors)
{
    std::shared_ptr<Recordset> pSet;
    OpenFormOn(pszForm, values, bShowErrors, nullptr, pSet);
    return pSet;
}

namespace
{
struct SpareRows
{
    RowSet rows;
    bool bFree = true;
};

SpareRows& ThreadSpareRows()
{
    thread_local SpareRows spare;
    return spare;
}

// Empties the rows, keeping the room their store has.
void ClearRows(RowSet& rows)
{
    rows.rows.Clear();
    rows.columns = ColumnList();
    rows.names.reset();
}
} // namespace

CFormRow::CFormRow()
{
    SpareRows& spare = ThreadSpareRows();
    if (!spare.bFree) return;
    // A free spare holds no rows of the row that gave it back.
    assert(spare.rows.RowCount() == 0 && !spare.rows.names);
    m_pRows = &spare.rows;
    spare.bFree = false;
}

CFormRow::~CFormRow()
{
    SpareRows& spare = ThreadSpareRows();
    if (m_pRows != &spare.rows) return;
    // Only the one row that took the spare gives it back.
    assert(!spare.bFree);
    ClearRows(spare.rows);
    spare.bFree = true;
}

BOOL CFormRow::Open(const char* pszForm, SqlFormValues values, BOOL bShowErrors)
{
    m_pSet.reset();
    ClearRows(*m_pRows);
    m_bOpen = OpenFormOn(pszForm, values, bShowErrors, m_pRows, m_pSet);
    if (m_bOpen && !m_pSet && m_pRows->RowCount() > 0)
        m_cursor.Start(m_pRows->rows, 0, m_pRows->columns.size());
    return m_bOpen ? TRUE : FALSE;
}

bool CFormRow::IsEOF() const
{
    if (m_pSet) return m_pSet->IsEOF();
    return m_pRows->RowCount() == 0;
}

double CFormRow::GetDouble(LPCTSTR lpszField, BOOL bShowErrors) const
{
    if (m_pSet) return GetFieldDouble(m_pSet, lpszField, bShowErrors);
    return GetFieldDouble(
        [&]() -> const _variant_t*
        {
            if (!m_bOpen)
                throw DataError(ADO_E_OBJECTCLOSED, DataErrorKind::Refused,
                                "Operation is not allowed when the object is closed.");
            if (m_pRows->RowCount() == 0) return nullptr;
            const long nColumn = m_pRows->names->Find(lpszField);
            if (nColumn < 0) ThrowFieldNotFound(lpszField ? lpszField : "");
            m_cursor.Read(static_cast<size_t>(nColumn), m_value);
            return &m_value;
        },
        lpszField, bShowErrors);
}
