// Feeds arbitrary text to the report formula evaluator: the tokenizer, the
// syntax check and the evaluation by operator precedence. Columns read back
// their own name, so the values of columns are fuzzed too ("[1e308]"). A
// formula gives a value or is refused (Calculate returns false); anything
// else (a crash, a sanitizer report, a leak, a hang) is a fault.
#include "report/model/ExprCalc.h"
#include "testing/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

void FuzzFormula(const uint8_t* pData, size_t nSize)
{
    const std::string formula(reinterpret_cast<const char*>(pData), nSize);
    CExprCalc calc(
        0.0, [](const CString& strColumn) { return strColumn; }, formula.c_str());
    calc.Calculate();
    calc.GetResult();
}

FAB_FUZZ_TARGET(FuzzFormula)
