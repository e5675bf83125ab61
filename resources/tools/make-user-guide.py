#!/usr/bin/env python3
"""Writes resources/Tellmoor Quorvane User Guide.pdf: a short user guide set in
Helvetica, as PostScript turned into PDF by Ghostscript's ps2pdf."""
import os
import subprocess
import tempfile
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "Tellmoor Quorvane User Guide.pdf")

SECTIONS = [
    ("Quorvane User Guide", None),
    ("What Quorvane does",
     "Quorvane follows where your websites appear in the result lists of search engines for the keywords "
     "you choose and keeps every check in a database on your computer. It shows the results as a table "
     "and as graphs over time, compares your websites with competitors, writes PDF reports and publishes "
     "them over FTP. The windows of the two companion programs (the domain library and the keyword "
     "import from the keyword program) come in a later version; their commands are disabled until then."),
    ("Websites and keywords",
     "Add a website with File > New Website (Ctrl+N) and type its address. Select the website and add "
     "keywords with File > New Keyword (Ctrl+Shift+N), or import a list of keywords from a text file with "
     "File > Import Keyword List (Ctrl+O): keywords may be separated by commas, tabs or line ends. "
     "Double-click a website or keyword to change it."),
    ("Checking rankings",
     "Choose File > Check Rankings, tick the websites and the search engines to ask, choose a speed and "
     "press Check Rankings. Quorvane asks every engine for every keyword, ten results at a time up to the "
     "depth set in the preferences (50 by default), and pauses between queries so that the engines are "
     "not overloaded. The log shows each query; the progress bar shows how many are done. When an engine "
     "asks you to prove that you are a person, a window shows its picture: type the characters and the "
     "check goes on. Stop ends a check at once and keeps everything found so far."),
    ("Search engine definitions",
     "The addresses and result patterns of the search engines are kept up to date from our server. Use "
     "Help > Update Search Engine Scripts to fetch the newest definitions; Quorvane offers this by itself "
     "when they are old."),
    ("Results, graphs and history",
     "The main window shows the newest check of the selected website, grouped by search engine. Type in "
     "the search field to narrow the table, choose a saved filter from the filter menu, or add one with "
     "Add Filter... at its end. The view bar switches between the table and the rank graph; Window > History Window "
     "lists earlier checks, and choosing one shows it. File > Export saves the table as XML, CSV or "
     "tab-delimited text."),
    ("Reports",
     "Reports > Create Report opens the report window for the selected website: each section is a saved filter "
     "shown as a table or a graph, or a competitor analysis. The preview follows every change. Export "
     "writes the PDF; Publish uploads it to one of your FTP accounts."),
    ("Windows and keys",
     "The menus open from the keyboard with Alt and the menu's underlined letter. Ctrl+F6 (or Ctrl+`) moves the keyboard to the next of Quorvane's windows, the floating panels "
     "(History, Legend, Namescout, Import Keywords) included, and Ctrl+Shift+F6 back to the one before. "
     "The Window menu lists the open windows: choosing one gives it the keyboard. A panel opened from a "
     "menu or a button by the keyboard takes the keyboard; opened by a click, it leaves the keyboard "
     "where it was. Escape or Ctrl+W closes the window that has the keyboard, any but the main window; "
     "closing a sheet so cancels it."),
    ("Preferences",
     "Edit > Preferences holds the check depth, pauses and connections, the graph colours, the company "
     "details and logo printed on reports, and the sign-in for visitor numbers."),
    ("Passwords",
     "Passwords are kept in the desktop's keyring, never in the preferences file."),
    ("Where your data lives",
     "The database is the file Ostrelle in the folder Quorvane of your data folder "
     "(~/.local/share/Quorvane). The settings are in ~/.config/com.tellmoorsoft.quorvane.xml or, on a new "
     "installation, beside the database."),
]


def ps_string(text):
    # The standard encoding puts the left quote where ASCII has the grave
    # accent (a key's name, Ctrl+`): the accent is asked for by its own code.
    escaped = text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return "(" + escaped.replace("`", "\\301") + ")"


def main():
    lines = ["%!PS-Adobe-3.0", "%%Pages: (atend)", "/Helvetica findfont 11 scalefont setfont"]
    page = 1
    y = 740
    lines.append("%%Page: 1 1")

    def new_page():
        nonlocal page, y
        lines.append("showpage")
        page += 1
        lines.append(f"%%Page: {page} {page}")
        y = 740

    for title, body in SECTIONS:
        size = 22 if body is None else 14
        if y < 120:
            new_page()
        lines.append(f"/Helvetica-Bold findfont {size} scalefont setfont")
        lines.append(f"72 {y} moveto {ps_string(title)} show")
        y -= size + 10
        if body:
            lines.append("/Helvetica findfont 11 scalefont setfont")
            for line in textwrap.wrap(body, 92):
                if y < 72:
                    new_page()
                    lines.append("/Helvetica findfont 11 scalefont setfont")
                lines.append(f"72 {y} moveto {ps_string(line)} show")
                y -= 15
            y -= 12
    lines.append("showpage")
    lines.append(f"%%Trailer\n%%Pages: {page}\n%%EOF")
    with tempfile.TemporaryDirectory() as tmp:
        ps = os.path.join(tmp, "guide.ps")
        with open(ps, "w", encoding="latin-1") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["ps2pdf", "-dPDFSETTINGS=/prepress", ps, OUT], check=True)


if __name__ == "__main__":
    main()
