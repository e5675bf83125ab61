<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="VisitsImport.kVisitsImported" numerus="yes">
        <source>Visits of %n keyword(s) of %1 imported</source>
        <extracomment>Line of the check log; %n: how many keywords, %1: the website&apos;s address.</extracomment>
        <translation>
            <numerusform>Visits of %n keyword of %1 imported</numerusform>
            <numerusform>Visits of %n keywords of %1 imported</numerusform>
        </translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kEntriesSkipped" numerus="yes">
        <source>%n entry(ies) of the visits of %1 were not readable and were skipped.</source>
        <extracomment>Line of the check log; %n: how many entries, %1: the website&apos;s address.</extracomment>
        <translation>
            <numerusform>%n entry of the visits of %1 was not readable and was skipped.</numerusform>
            <numerusform>%n entries of the visits of %1 were not readable and were skipped.</numerusform>
        </translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kPairsReused" numerus="yes">
        <source>Results of %n keyword and engine pair(s) taken from this check</source>
        <extracomment>Line of the check log; %n: how many keyword and search engine pairs.</extracomment>
        <translation>
            <numerusform>Results of %n keyword and engine pair taken from this check</numerusform>
            <numerusform>Results of %n keyword and engine pairs taken from this check</numerusform>
        </translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kImportingCount" numerus="yes">
        <source>Importing %n keyword(s)</source>
        <extracomment>Label of the keyword import window; %n: how many keywords.</extracomment>
        <translation>
            <numerusform>Importing %n keyword</numerusform>
            <numerusform>Importing %n keywords</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kLinesNotUtf8" numerus="yes">
        <source>%n line(s) of the keyword list held bytes that are not UTF-8 text.

Each such byte shows as “�”; correct those keywords before importing them.</source>
        <oldsource>%n line(s) of the keyword list held bytes that are not UTF-8 text.<byte value="xd"/><byte value="xd"/>Each such byte shows as “�”; correct those keywords before importing them.</oldsource>
        <extracomment>Message, then its explanation after the blank line; %n: how many lines.</extracomment>
        <translation type="obsolete">
            <numerusform>%n line of the keyword list held bytes that are not UTF-8 text.<byte value="xd"/><byte value="xd"/>Each such byte shows as “�”; correct those keywords before importing them.</numerusform>
            <numerusform>%n lines of the keyword list held bytes that are not UTF-8 text.<byte value="xd"/><byte value="xd"/>Each such byte shows as “�”; correct those keywords before importing them.</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDeletedKeywords" numerus="yes">
        <source>%n deleted keyword(s)</source>
        <extracomment>One of the keywords listed in a message; %n: how many deleted keywords.</extracomment>
        <translation>
            <numerusform>%n deleted keyword</numerusform>
            <numerusform>%n deleted keywords</numerusform>
        </translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDUpdateSearchEngines.kMore" numerus="yes">
        <source>%n more</source>
        <extracomment>Last line of a cut-short list of search engines; %n: how many more are not listed.</extracomment>
        <translation>
            <numerusform>%n more</numerusform>
            <numerusform>%n more</numerusform>
        </translation>
        <extra-Declared>src/ui/search/WNDUpdateSearchEngines.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kKeywordsAdded" numerus="yes">
        <source>%n keyword(s) added to the website.</source>
        <extracomment>Message after a keyword import; %n: how many keywords were added.</extracomment>
        <translation>
            <numerusform>%n keyword added to the website.</numerusform>
            <numerusform>%n keywords added to the website.</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kKeywordsAddedSomeKnown" numerus="yes">
        <source>%n keyword(s) added to the website; %1 of the chosen keywords were there already.</source>
        <extracomment>Message after a keyword import; %n: how many keywords were added, %1: how many were there already.</extracomment>
        <translation>
            <numerusform>%n keyword added to the website; %1 of the chosen keywords were there already.</numerusform>
            <numerusform>%n keywords added to the website; %1 of the chosen keywords were there already.</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOptimized" numerus="yes">
        <source>The database is optimized: %n stored result(s) of other sites were removed.</source>
        <extracomment>Message of the optimize window; %n: how many results were removed.</extracomment>
        <translation>
            <numerusform>The database is optimized: %n stored result of other sites was removed.</numerusform>
            <numerusform>The database is optimized: %n stored results of other sites were removed.</numerusform>
        </translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kLinesRefusedNotUtf8" numerus="yes">
        <source>%n line(s) held bytes that are not UTF-8 text and were left out: correct them in the file and import it again.</source>
        <extracomment>Line of the message after reading a keyword list; %n: how many lines were left out.</extracomment>
        <translation>
            <numerusform>%n line held bytes that are not UTF-8 text and was left out: correct it in the file and import it again.</numerusform>
            <numerusform>%n lines held bytes that are not UTF-8 text and were left out: correct them in the file and import it again.</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kLinesRepairedControls" numerus="yes">
        <source>%n line(s) held tabs or other control characters inside a keyword: each run of them became one blank.</source>
        <extracomment>Line of the message after reading a keyword list; %n: how many lines were changed.</extracomment>
        <translation>
            <numerusform>%n line held tabs or other control characters inside a keyword: each run of them became one blank.</numerusform>
            <numerusform>%n lines held tabs or other control characters inside a keyword: each run of them became one blank.</numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDeletedWebsites" numerus="yes">
        <source>%n deleted website(s)</source>
        <extracomment>One of the websites listed in a message; %n: how many deleted websites.</extracomment>
        <translation>
            <numerusform>%n deleted website</numerusform>
            <numerusform>%n deleted websites</numerusform>
        </translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDMain.kConfirmDeleteKeywords" numerus="yes">
        <source>Are you sure you want to delete these %n keywords?

%1

You will lose all past ranking data for these keywords. This action can not be undone.</source>
        <extracomment>Question before several keywords are deleted, then the keywords one a line, then the explanation; %n: how many, %1: the keywords&apos; lines.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kMoreKeywords" numerus="yes">
        <source>and %n more</source>
        <extracomment>Last line of a cut-short list of keywords to delete; %n: how many more are not listed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgram" numerus="yes">
        <source>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n second. Cancel refuses it now.</numerusform>
            <numerusform>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n seconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramMs" numerus="yes">
        <source>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n millisecond. Cancel refuses it now.</numerusform>
            <numerusform>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n milliseconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheck" numerus="yes">
        <source>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n second. Cancel refuses it now.</numerusform>
            <numerusform>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n seconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckMs" numerus="yes">
        <source>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n millisecond. Cancel refuses it now.</numerusform>
            <numerusform>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n milliseconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorker" numerus="yes">
        <source>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n second. Cancel refuses it now.</numerusform>
            <numerusform>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n seconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerMs" numerus="yes">
        <source>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n millisecond. Cancel refuses it now.</numerusform>
            <numerusform>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n milliseconds. Cancel refuses it now.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramTooLong" numerus="yes">
        <source>Another program kept the database busy for more than %n second(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>Another program kept the database busy for more than %n second. Nothing of the change was kept. Try again when it has finished.</numerusform>
            <numerusform>Another program kept the database busy for more than %n seconds. Nothing of the change was kept. Try again when it has finished.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramTooLongMs" numerus="yes">
        <source>Another program kept the database busy for more than %n millisecond(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>Another program kept the database busy for more than %n millisecond. Nothing of the change was kept. Try again when it has finished.</numerusform>
            <numerusform>Another program kept the database busy for more than %n milliseconds. Nothing of the change was kept. Try again when it has finished.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckTooLong" numerus="yes">
        <source>A rank check kept the database busy for more than %n second(s). Nothing of the change was kept. Try again when the check has finished, or stop it.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>A rank check kept the database busy for more than %n second. Nothing of the change was kept. Try again when the check has finished, or stop it.</numerusform>
            <numerusform>A rank check kept the database busy for more than %n seconds. Nothing of the change was kept. Try again when the check has finished, or stop it.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckTooLongMs" numerus="yes">
        <source>A rank check kept the database busy for more than %n millisecond(s). Nothing of the change was kept. Try again when the check has finished, or stop it.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>A rank check kept the database busy for more than %n millisecond. Nothing of the change was kept. Try again when the check has finished, or stop it.</numerusform>
            <numerusform>A rank check kept the database busy for more than %n milliseconds. Nothing of the change was kept. Try again when the check has finished, or stop it.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerTooLong" numerus="yes">
        <source>An import, a deletion or the optimization of the database kept it busy for more than %n second(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation>
            <numerusform>An import, a deletion or the optimization of the database kept it busy for more than %n second. Nothing of the change was kept. Try again when it has finished.</numerusform>
            <numerusform>An import, a deletion or the optimization of the database kept it busy for more than %n seconds. Nothing of the change was kept. Try again when it has finished.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerTooLongMs" numerus="yes">
        <source>An import, a deletion or the optimization of the database kept it busy for more than %n millisecond(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation>
            <numerusform>An import, a deletion or the optimization of the database kept it busy for more than %n millisecond. Nothing of the change was kept. Try again when it has finished.</numerusform>
            <numerusform>An import, a deletion or the optimization of the database kept it busy for more than %n milliseconds. Nothing of the change was kept. Try again when it has finished.</numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
</context>
</TS>
