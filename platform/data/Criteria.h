// RowCriteria: the criteria of Find and Filter, the grammar callers write:
//   criteria := term { OR term }      term := factor { AND factor }
//   factor   := ( criteria ) | field op value
//   field    := Name | [Name] | Table.Name       op := = <> < > <= >= LIKE
//   value    := 'text' ('' inside) | #date# | number | NULL
// Parentheses nest at most kMaxCriteriaDepth deep.
// LIKE takes * and % for any run of characters. Texts compare without
// regard to case; a value is compared as a number or a date when the field
// holds one. Evaluation reads the fetched rows only, never the connection,
// so a worker thread may filter while the caller keeps others off the
// recordset.
#pragma once

#include "platform/data/Field.h"
#include "platform/data/RowStore.h"

#include <memory>

// Deepest nesting of parentheses a criterion may use: each level takes a
// step of recursion while it is read and while it is evaluated.
constexpr int kMaxCriteriaDepth = 100;

class RowCriteria
{
public:
    // Throws DataError with a description naming the fault and its position
    // for a malformed criterion or an unknown field.
    RowCriteria(const CString& strCriteria, const Fields& fields);
    ~RowCriteria();
    RowCriteria(RowCriteria&&) noexcept;
    RowCriteria& operator=(RowCriteria&&) noexcept;

    bool Matches(const RowStore& rows, size_t nRow) const;

    struct Node;

private:
    std::unique_ptr<Node> m_pRoot;
};

// Matches a text against a LIKE pattern (* and % for any run), without
// regard to the case of ASCII letters.
bool LikeMatch(std::string_view text, std::string_view pattern);
