// The baselines of the printing benchmarks: pages drawn with bare Cairo and
// Pango calls on a Cairo PDF surface, as a plain program would: one drawing
// context and one layout for the whole document, the layout given each text
// in turn, into a file that is removed afterwards.
#pragma once

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <functional>
#include <string>

// The page is wPoints by hPoints; drawing units are points times scale
// (1 draws in points, 600.0 / 72 in 600-dpi pixels). drawPage gets the page
// number from 0, the context (saved before each page and restored after it)
// and the layout with the font set.
inline void PrintBarePdf(const std::string& strPath, double wPoints, double hPoints, double scale,
                         int nPages, const PangoFontDescription* pFont,
                         const std::function<void(cairo_t*, PangoLayout*, int)>& drawPage)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(strPath.c_str(), wPoints, hPoints);
    cairo_surface_set_device_scale(surface, 1 / scale, 1 / scale);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, pFont);
    for (int nPage = 0; nPage < nPages; ++nPage)
    {
        cairo_save(cr);
        drawPage(cr, layout, nPage);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    std::remove(strPath.c_str());
}
