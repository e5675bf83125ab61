#!/usr/bin/python3
"""Writes resources/searchengines.xml, the search-engine definitions document
that ships with the program, in the format the maker's server serves.

Input: a rank database the program has just made (every seeded definition as a
new install has it). Output: those definitions and their national variants,
each with the template and expression of its family, and the marks of its
CAPTCHA page address where it has one.

    make-definitions.py <fresh Ostrelle file> [output]
"""

import base64
import sqlite3
import sys
from xml.sax.saxutils import escape

# Google in further countries: host, language and country as listed.
GOOGLE = [
    ("BR", "www.google.com.br", "pt", "Brazil"),
    ("MX", "www.google.com.mx", "es", "Mexico"),
    ("AR", "www.google.com.ar", "es", "Argentina"),
    ("JP", "www.google.co.jp", "ja", "Japan"),
    ("IN", "www.google.co.in", "en", "India"),
    ("IE", "www.google.ie", "en", "Ireland"),
    ("PT", "www.google.pt", "pt", "Portugal"),
    ("PL", "www.google.pl", "pl", "Poland"),
    ("SE", "www.google.se", "sv", "Sweden"),
    ("NO", "www.google.no", "no", "Norway"),
    ("DK", "www.google.dk", "da", "Denmark"),
    ("FI", "www.google.fi", "fi", "Finland"),
    ("AT", "www.google.at", "de", "Austria"),
    ("CH", "www.google.ch", "de", "Switzerland"),
    ("GR", "www.google.gr", "el", "Greece"),
    ("TR", "www.google.com.tr", "tr", "Turkey"),
    ("ZA", "www.google.co.za", "en", "South Africa"),
    ("SG", "www.google.com.sg", "en", "Singapore"),
    ("HK", "www.google.com.hk", "zh-TW", "Hong Kong"),
    ("KR", "www.google.co.kr", "ko", "Korea"),
]

# Bing's web-service markets.
BING = [
    ("US", "en-US", "United States"),
    ("CA", "en-CA", "Canada"),
    ("UK", "en-GB", "United Kingdom"),
    ("AU", "en-AU", "Australia"),
    ("DE", "de-DE", "Germany"),
    ("FR", "fr-FR", "France"),
    ("IT", "it-IT", "Italy"),
    ("ES", "es-ES", "Spain"),
]


def b64(text):
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def main():
    source = sys.argv[1]
    output = sys.argv[2] if len(sys.argv) > 2 else "resources/searchengines.xml"
    db = sqlite3.connect("file:%s?mode=ro" % source, uri=True)
    rows = db.execute("SELECT name, country, url, parsecode, ifnull(captcha, '') FROM searchengines ORDER BY id")
    engines = [(n, c, u, p, k) for n, c, u, p, k in rows.fetchall()]
    names = {e[0] for e in engines}
    by_name = {e[0]: e[1:] for e in engines}

    _, google_url, google_code, google_captcha = by_name["Google US"]
    for code, host, language, country in GOOGLE:
        name = "Google " + code
        if name in names:
            continue
        url = google_url.replace("www.google.com", host, 1).replace("hl=en", "hl=" + language, 1)
        engines.append((name, country, url, google_code, google_captcha))

    _, bing_url, bing_code, bing_captcha = by_name["Bing NL"]
    for code, market, country in BING:
        name = "Bing " + code
        if name in names:
            continue
        engines.append((name, country, bing_url.replace("market=nl-NL", "market=" + market), bing_code, bing_captcha))

    with open(output, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<searchengines version="1.1">\n')
        for name, country, url, code, captcha in engines:
            page = "<captcha>%s</captcha>" % escape(captcha) if captcha else ""
            out.write("<item><name>%s</name><country>%s</country><type>keyword</type>"
                      "<url>%s</url><parsecode>%s</parsecode>%s</item>\n"
                      % (escape(name), escape(country), b64(url), b64(code), page))
        out.write("</searchengines>\n")
    print("%d definitions written to %s" % (len(engines), output))


if __name__ == "__main__":
    main()
