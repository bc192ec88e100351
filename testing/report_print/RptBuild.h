// Building templates by hand in the tests and the benchmark: an object of
// the given kind and rectangle added to a band, the band keeping its height.
#pragma once

#include "report/model/RptSection.h"

#include <memory>

template <class T> T& RptAddTo(CRptSection& band, int nLeft, int nTop, int nWidth, int nHeight)
{
    auto p = std::make_unique<T>();
    p->m_nLeft = nLeft;
    p->m_nTop = nTop;
    p->m_nWidth = nWidth;
    p->m_nHeight = nHeight;
    const int nBandHeight = band.m_nHeight;
    auto& obj = static_cast<T&>(*band.AddObject(std::move(p)));
    band.m_nHeight = nBandHeight;
    return obj;
}
