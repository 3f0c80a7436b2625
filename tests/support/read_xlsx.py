#!/usr/bin/env python3
"""Reads a workbook with openpyxl (a reader independent of the program) and prints what the
tests compare as JSON: page set-up, column widths, row heights, merged ranges, images, and
every cell that holds a value or a format."""
import json
import sys

import openpyxl


def colour(c):
    if c is None or c.rgb is None or not isinstance(c.rgb, str):
        return ""
    return c.rgb[-6:].upper()


def main(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    ps = ws.page_setup
    out = {
        "sheets": len(wb.worksheets),
        "page": {
            "orientation": ps.orientation or "",
            "paperSize": int(ps.paperSize or 0),
            "fitToWidth": int(ps.fitToWidth if ps.fitToWidth is not None else 1),
            "fitToHeight": int(ps.fitToHeight if ps.fitToHeight is not None else 1),
            "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
            "margins": [ws.page_margins.top, ws.page_margins.bottom, ws.page_margins.left, ws.page_margins.right],
        },
        "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
        "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "images": len(ws._images),
        "cells": {},
    }
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            f = c.font
            a = c.alignment
            out["cells"][c.coordinate] = {
                "value": c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(),
                "bold": bool(f.b),
                "size": float(f.sz) if f.sz else 11.0,
                "colour": colour(f.color),
                "h": a.horizontal or "general",
                "v": a.vertical or "",
                "wrap": bool(a.wrap_text),
                "top": c.border.top.style or "",
                "bottom": c.border.bottom.style or "",
                "fill": colour(c.fill.fgColor) if c.fill and c.fill.fill_type == "solid" else "",
                "format": c.number_format,
            }
    json.dump(out, sys.stdout, indent=1, default=str)


if __name__ == "__main__":
    main(sys.argv[1])
