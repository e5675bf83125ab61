#!/usr/bin/python3
"""Writes rank databases as older versions of the program left them.

usage: make_old_rankdb.py PATH VARIANT

  v10           version "1.0": the first schema (no lastRank/change/traffic
                columns), the first engine set, one website with checks
  v15           version "1.5": as v10 plus the engines of 1.5 (MSN, Ask), an
                MSN engine for Japan, an Altavista engine, and one engine whose
                expression came from a newer definitions download
  no-version    as v10 with an empty options table
  no-options    as v10 without an options table
  bing-present  as v10, but the definitions download already added "Bing NL"
  foreign       a database of another program (tables of its own, options
                with another version)
"""
import sqlite3
import sys

A = '<h2 class=r><a href="(.*?)" class=l>(.*?)</a></h2>'
E = ('<web:WebResult><web:Title>(.+?)</web:Title>.*?(<web:Url>.+?)</web:URL>.+?'
     '</web:WebResult>')
F = r'<result>\W*<title>(.+)</title>\W*<Summary.+?>\W*<url>(.*?)>'
G = '<li[^>]*?><h3><a href="(.*?)".*?>(.*?)</h3>'
H = '<a id=".*?" href="(.*?)" onmousedown=".*?".*?>(.*?)</a>'
NEWER = '<div class="g"><a href="([^"]+)"[^>]*>(.+?)</a>'

GOOGLE_HOSTS = {
    "US": "www.google.com", "CA": "www.google.ca", "IT": "www.google.it",
    "UK": "www.google.co.uk", "FR": "www.google.fr", "DE": "www.google.de",
    "ES": "www.google.es", "BE": "www.google.be", "NL": "www.google.nl",
    "NZ": "www.google.co.nz", "AU": "www.google.com.au",
}


def google(code, lang, button):
    return ("http://%s/search?num=[^1]&hl=%s&q=[^0]&btnG=%s"
            % (GOOGLE_HOSTS[code], lang, button))


def live(market):
    return ("http://api.search.live.net/xml.aspx?Appid=[^BID]&query=[^0]&sources=web"
            "&web.count=[^7]&web.offset=[^8]&market=" + market)


def yahoo(region):
    return ("http://search.yahooapis.com/WebSearchService/V1/webSearch?appid=[^YID]"
            "&query=[^0]&results=[^1]&region=" + region)


def msn(code):
    return "http://search.msn.com/results.aspx?q=[^0]+loc:%s&go=Submit" % code


FIRST_ENGINES = [
    ("Google US", google("US", "en", "Google+Search"), "United States", A),
    ("Google CA", google("CA", "en", "Google+Search"), "Canada", A),
    ("Google IT", google("IT", "it", "Cerca+con+Google"), "Italy", A),
    ("Google UK", google("UK", "en", "Google+Search"), "United Kingdom", A),
    ("Google FR", google("FR", "fr", "Recherche+Google"), "France", A),
    ("Google DE", google("DE", "de", "Google-Suche"), "Germany", A),
    ("Google ES", google("ES", "es", "Buscar+con+Google"), "Spain", A),
    ("Yahoo US", live("en-US"), "United States", E),
    ("Yahoo CA", live("en-CA"), "Canada", E),
    ("Yahoo AU", yahoo("au"), "Australia", F),
    ("Yahoo FR", yahoo("fr"), "France", F),
    ("Yahoo RU", yahoo("ru"), "Russian Federation", F),
    ("Yahoo ES", yahoo("es"), "Spain", F),
    ("Yahoo UK", live("en-GB"), "United Kingdom", E),
    ("Yahoo DE", yahoo("de"), "Germany", F),
    ("Yahoo AT", yahoo("at"), "Austria", F),
    ("Yahoo FI", yahoo("fi"), "Finland", F),
]

ENGINES_15 = [
    ("Google BE", google("BE", "nl", "Google+Search"), "Belgium", A),
    ("Google NL", google("NL", "nl", "Google+Search"), "Netherlands", A),
    ("Yahoo NL", yahoo("nl"), "Netherlands", F),
    ("MSN NL", msn("NL"), "Netherlands", G),
    ("ASK Jeeves NL", "http://nl.ask.com/web?&q=[^0]&search=search", "Netherlands", H),
    ("MSN NZ", msn("NZ"), "New Zealand", G),
    ("Google NZ", google("NZ", "en", "Google+Search"), "New Zealand", NEWER),
    ("MSN JP", msn("JP"), "Japan", G),
    ("Altavista CA-FR", "http://ca-fr.altavista.com/web/results?q=[^0]&nbq=[^1]", "Canada (French)", ""),
]


def first_schema(db):
    db.execute("CREATE TABLE urls (id INTEGER PRIMARY KEY, url varchar)")
    db.execute("CREATE TABLE keywords (id INTEGER PRIMARY KEY, urlId integer, keyword varchar )")
    db.execute("CREATE TABLE checks (id INTEGER PRIMARY KEY, keywordId INTEGER, found smallint, "
               "urlId Integer, seId integer, rank smallInt, title varchar, foundurl varchar, "
               "dateChecked Timestamp )")
    db.execute("CREATE TABLE searchengines (id INTEGER PRIMARY KEY, name varchar, url varchar, "
               "country varchar, parsecode varchar )")


def options(db, version):
    db.execute("CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar)")
    if version is not None:
        db.execute("INSERT INTO options (key, keyvalue) VALUES ('version', ?)", (version,))
    db.execute("INSERT INTO options (key, keyvalue) VALUES ('owner''s note', 'kept')")


def user_data(db):
    db.execute("INSERT INTO urls (url) VALUES ('http://www.old-site.example/')")
    for kw in ("old keyword", "second keyword"):
        db.execute("INSERT INTO keywords (urlId, keyword) VALUES (1, ?)", (kw,))
    rows = [
        (1, 1, 1, 1, 3, "Old site", "http://www.old-site.example/", "2009-05-01 10:00:00"),
        (1, 0, 1, 1, 1, "Other", "http://www.other.example/", "2009-05-01 10:00:00"),
        (2, 1, 1, 2, 7, "Old site", "http://www.old-site.example/b", "2009-05-01 10:00:00"),
    ]
    db.executemany("INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, "
                   "dateChecked) VALUES (?,?,?,?,?,?,?,?)", rows)


def engines(db, rows):
    db.executemany("INSERT INTO searchengines (name, url, country, parsecode) VALUES (?,?,?,?)", rows)


def main():
    path, variant = sys.argv[1], sys.argv[2]
    db = sqlite3.connect(path)
    if variant == "foreign":
        db.execute("CREATE TABLE domains (id INTEGER PRIMARY KEY, name TEXT, expires TEXT)")
        db.executemany("INSERT INTO domains (name, expires) VALUES (?, ?)",
                       [("example.com", "2030-01-01"), ("o'brien.example", "2031-06-30")])
        options(db, "3.4.1")
        db.commit()
        db.close()
        return
    first_schema(db)
    user_data(db)
    engines(db, FIRST_ENGINES)
    if variant == "v10":
        options(db, "1.0")
    elif variant == "v15":
        engines(db, ENGINES_15)
        options(db, "1.5")
    elif variant == "no-version":
        options(db, None)
    elif variant == "no-options":
        pass
    elif variant == "bing-present":
        engines(db, [("Bing NL", live("nl-NL"), "Netherlands", E)])
        options(db, "1.0")
    else:
        sys.exit("unknown variant " + variant)
    db.commit()
    db.close()


main()
