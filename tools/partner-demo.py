#!/usr/bin/env python3
"""A stand-in for the partner's DVD database pages, for pictures of the partner browser:
a home page with a few DVDs and one detail page per DVD. Answers POSTs to the partner's
lookup script with a detail reply, so that a take-over works as well.

    tools/partner-demo.py PORT
"""
import html
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qs, urlparse

DVDS = {
    "4711": ("Die Reise zum Leuchtturm", "20.11.2004", "12.99", "Drama"),
    "4712": ("Nebel über Hallstedt", "04.12.2004", "9.99", "Krimi"),
    "4713": ("Der letzte Sommer am See", "15.01.2005", "14.49", "Komödie"),
    "4714": ("Sternenstaub", "28.01.2005", "19.99", "Science-Fiction"),
}

STYLE = """
body { font-family: Arial, sans-serif; margin: 0; background: #f4f1ea; color: #222; }
header { background: #27466e; color: #fff; padding: 14px 24px; }
header h1 { margin: 0; font-size: 24px; }
header p { margin: 4px 0 0; font-size: 13px; color: #cdd8e8; }
main { padding: 18px 24px; }
.search { margin-bottom: 16px; }
.search input { width: 320px; padding: 5px; border: 1px solid #9aa; }
.search button { padding: 5px 12px; }
table { border-collapse: collapse; width: 720px; background: #fff; }
th { background: #d9e2ee; text-align: left; padding: 6px 8px; font-size: 13px; }
td { padding: 6px 8px; border-top: 1px solid #e4e4e4; font-size: 14px; }
a { color: #1f4e9c; }
.cover { float: left; width: 150px; height: 210px; margin: 0 20px 12px 0;
         background: linear-gradient(160deg, #3b6ea8, #0f2440); color: #fff;
         display: flex; align-items: center; justify-content: center; text-align: center;
         font-weight: bold; padding: 8px; box-sizing: border-box; }
dl { display: grid; grid-template-columns: 150px auto; gap: 6px 10px; margin: 0; }
dt { font-weight: bold; color: #555; }
.price { color: #b3261e; font-weight: bold; }
"""


def page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%s</title>"
            "<style>%s</style></head><body><header><h1>DVD-Datenbank</h1>"
            "<p>Neuerscheinungen, Termine und Preise</p></header><main>%s</main></body></html>"
            % (html.escape(title), STYLE, body)).encode("utf-8")


def home():
    rows = "".join(
        "<tr><td><a href='/dvddatabase/getinfo.php?dvdid=%s'>%s</a></td><td>%s</td>"
        "<td>%s</td><td class='price'>%s €</td></tr>"
        % (i, html.escape(t), g, d, p.replace(".", ",")) for i, (t, d, p, g) in DVDS.items())
    return page("DVD-Datenbank", "<div class='search'><input placeholder='Titel, Darsteller "
                "oder EAN'> <button>Suchen</button></div><h2>Neu auf DVD</h2><table><tr>"
                "<th>Titel</th><th>Genre</th><th>Erscheint</th><th>Preis</th></tr>%s</table>"
                % rows)


def detail(dvdid):
    t, d, p, g = DVDS.get(dvdid, DVDS["4711"])
    return page(t, "<div class='cover'>%s</div><h2>%s</h2><dl><dt>Genre</dt><dd>%s</dd>"
                "<dt>Erscheint am</dt><dd>%s</dd><dt>Bildformat</dt><dd>16:9 (2,35:1)</dd>"
                "<dt>Ton</dt><dd>Deutsch DD 5.1, Englisch DTS 5.1</dd><dt>Preis im Shop</dt>"
                "<dd class='price'>%s €</dd></dl><p style='clear:both'><a href='/'>Zur "
                "Startseite</a></p>" % (html.escape(t), html.escape(t), g, d,
                                        p.replace(".", ",")))


class Pages(BaseHTTPRequestHandler):
    def answer(self, body, kind="text/html; charset=utf-8"):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlparse(self.path)
        if url.path == "/dvddatabase/getinfo.php":
            self.answer(detail(parse_qs(url.query).get("dvdid", ["4711"])[0]))
        else:
            self.answer(home())

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = parse_qs(self.rfile.read(length).decode("cp1252"))
        t, d, p, _ = DVDS.get(form.get("dvdid", [""])[0], ("", "", "", ""))
        reply = ("<Filmtitel>%s</Filmtitel><KaufDVD>%s</KaufDVD><Amazonpreis>%s</Amazonpreis>"
                 "<Amazonlink>https://shop.example/dvd/%s</Amazonlink>"
                 % (t, d, p, form.get("dvdid", [""])[0]))
        self.answer(reply.encode("cp1252"), "text/html; charset=windows-1252")

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    HTTPServer(("127.0.0.1", int(sys.argv[1])), Pages).serve_forever()
