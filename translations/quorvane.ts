<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name></name>
    <message id="AnalyticsFeeds.kTheAnswerDeclaresADocument">
        <source>The answer declares a document type, which is not accepted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/AnalyticsFeeds.cpp</extra-Declared>
    </message>
    <message id="AnalyticsFeeds.kTheAnswerNestsItsElements">
        <source>The answer nests its elements deeper than %1.</source>
        <extracomment>Why an answer of Google Analytics was refused; %1: the deepest nesting read (a number).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/AnalyticsFeeds.cpp</extra-Declared>
    </message>
    <message id="AnalyticsFeeds.kLineColumn">
        <source>%1 (line %2, column %3)</source>
        <extracomment>An XML reading error with its place; %1: the reader&apos;s error, %2: the line number, %3: the column number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/AnalyticsFeeds.cpp</extra-Declared>
    </message>
    <message id="AnalyticsService.kTheServiceRefusedTheRequest">
        <source>The service refused the request (status %1).</source>
        <extracomment>Why visits could not be fetched; %1: the HTTP status number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/AnalyticsService.cpp</extra-Declared>
    </message>
    <message id="AnalyticsStrings.kBadAuthenticationToken">
        <source>Bad Authentication Token</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/AnalyticsStrings.h</extra-Declared>
    </message>
    <message id="VisitsImport.kSignInFailedCheckAccount">
        <source>Could not sign in to Google Analytics: please check your account details in the preferences. Visits are not imported.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kSignInFailed">
        <source>Could not sign in to Google Analytics: %1</source>
        <extracomment>Line of the check log; %1: why signing in failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kCouldNotGetTheVisits">
        <source>Could not get the visits of %1 from Google Analytics: %2</source>
        <extracomment>Line of the check log; %1: the website&apos;s address, %2: why the visits could not be fetched.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kTheGoogleAnalyticsImportWas">
        <source>The Google Analytics import was cancelled.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kNoGoogleAnalyticsAccountIs">
        <source>No Google Analytics account is set up in the preferences; visits are not imported.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kNoWebsiteOfThisCheck">
        <source>No website of this check has a Google Analytics profile; visits are not imported.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kGettingVisitorDataFromGoogle">
        <source>Getting visitor data from Google Analytics</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kVisitsImported" numerus="yes">
        <source>Visits of %n keyword(s) of %1 imported</source>
        <extracomment>Line of the check log; %n: how many keywords, %1: the website&apos;s address.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kTheVisitsOfCouldNot">
        <source>The visits of %1 could not be stored.</source>
        <extracomment>Line of the check log; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kWebsiteGone">
        <source>%1 was deleted or its address was changed: its visits are not imported.</source>
        <extracomment>Line of the check log; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="VisitsImport.kEntriesSkipped" numerus="yes">
        <source>%n entry(ies) of the visits of %1 were not readable and were skipped.</source>
        <extracomment>Line of the check log; %n: how many entries, %1: the website&apos;s address.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/analytics/VisitsImport.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kAnErrorOccurredWhileTrying">
        <source>An error occurred while trying to get Google Analytics data.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kConnectingToGoogleAnalytics">
        <source>Connecting to Google Analytics...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kGettingYourGoogleAnalyticsProfiles">
        <source>Getting your Google Analytics profiles...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kGettingVisitorData">
        <source>Getting visitor data from Google Analytics...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kTheGoogleAnalyticsAddressIs">
        <source>The Google Analytics address is not a secure (https) address; nothing was sent.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kTheAnswerOfGoogleAnalytics">
        <source>The answer of Google Analytics could not be read: %1</source>
        <extracomment>Error of the Google Analytics import; %1: why the answer could not be read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="socketGoogleAPI.kGoogleAnalyticsAnsweredWithAn">
        <source>Google Analytics answered with an unexpected status (%1).</source>
        <extracomment>Error of the Google Analytics import; %1: the HTTP status number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/analytics/socketGoogleAPI.cpp</extra-Declared>
    </message>
    <message id="App.kUnexpectedError">
        <source>An unexpected error occurred.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/App.cpp</extra-Declared>
    </message>
    <message id="App.kNoHelpViewer">
        <source>The user guide could not be opened.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/App.cpp</extra-Declared>
    </message>
    <message id="App.kNoHelpViewerExpl">
        <source>No program to show PDF documents is set up on this computer. Install one, or open the guide yourself: %1</source>
        <extracomment>Explanation of a message; %1: the user guide&apos;s file path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/App.cpp</extra-Declared>
    </message>
    <message id="App.kAlreadyRunning">
        <source>Quorvane is running already.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kAlreadyRunningMSG">
        <source>Another copy of Quorvane works with the same data folder (&quot;%1&quot;). Only one copy may use it at a time: switch to that copy.</source>
        <extracomment>Explanation of the message at start-up; %1: the data folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kDamagedInUse">
        <source>Quorvane found damage in the database &quot;%1&quot; while working with it. Quit now: when Quorvane next starts, it checks the file again and offers to set it aside.</source>
        <extracomment>Explanation of a message; %1: the database file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kSetAsideEarlier">
        <source>Your earlier database was set aside.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kSetAsideEarlierMSG">
        <source>It was damaged or was not a Quorvane database, and was kept, unchanged, as &quot;%1&quot; in the folder &quot;%2&quot;. Quorvane works with a new database in its place.</source>
        <extracomment>Explanation of a message at start-up; %1: the name the damaged file was given, %2: the folder it is in.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kKeepWorking">
        <source>Continue</source>
        <extracomment>Button of the damaged-database message: keeps working instead of quitting.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kCheckingInUseMSG">
        <source>Quorvane found a fault in the database while working with it, and reads the whole file to see whether it is damaged.</source>
        <extracomment>Explanation in the window of the full check started when damage was found during use.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kCheckingMayWork">
        <source>You may go on working meanwhile. If you cancel, Quorvane checks the file when it next starts.</source>
        <extracomment>Second paragraph in the window of the full check, under what it does.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kLockNotAFile">
        <source>&quot;%1&quot; is %2, not a file. Quorvane keeps the record of its running copy under that name: move the item out of the folder and try again.</source>
        <extracomment>Question at start-up; %1: the path of the running copy&apos;s record, %2: what it is instead (such as &quot;a named pipe&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kDatabaseMissing">
        <source>The database was not found.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kDatabaseMissingMSG">
        <source>There is no file at &quot;%1&quot;, where Quorvane keeps its database, yet your saved analyses and report templates name websites and keywords of it. If the file was moved away, or is on a disk that is not connected, quit, put it back and start Quorvane again: everything is then as before. A new, empty database starts without your websites, and the analyses and templates then name none of them.</source>
        <extracomment>Explanation of a message at start-up; %1: the database file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kDatabaseLinkMissingMSG">
        <source>&quot;%1&quot; is a link to &quot;%2&quot;, and there is no file there: it may be on a disk that is not connected. Quit, connect the disk or put the file back, and start Quorvane again: everything is then as before. A new, empty database is made at &quot;%2&quot; and starts without your websites.</source>
        <extracomment>Explanation of a message at start-up; %1: the database&apos;s path (a symbolic link), %2: the file it leads to.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kFolderAsideOffer">
        <source>Start with a New Database moves the folder, unchanged, to &quot;%1&quot; beside it and makes a new, empty database in its place.</source>
        <extracomment>Paragraph of a message at start-up; %1: the name the folder would be given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kFolderNotMoved">
        <source>The folder could not be moved aside.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kFolderNotMovedMSG">
        <source>&quot;%1&quot; stays where it is (%2). Quorvane quits without a database.</source>
        <extracomment>Explanation of a message at start-up; %1: the folder&apos;s path, %2: why it could not be renamed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kPreparingDatabase">
        <source>Preparing the Database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="App.kPreparingDatabaseMSG">
        <source>Quorvane is indexing the results in &quot;%1&quot; so that large checks show at once. This is done once and may take a few minutes.</source>
        <extracomment>Explanation in the progress window at start-up; %1: the database file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/app/Startup.cpp</extra-Declared>
    </message>
    <message id="PageMatcher.kAtOffset">
        <source>%1 at offset %2</source>
        <extracomment>Why a search engine&apos;s result expression does not compile; %1: the compiler&apos;s error, %2: the character position in the expression.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/PageMatcher.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kCouldNotGetParseCode">
        <source>Could not get parse code for the selected search engine</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kTheParseCodeOfIs">
        <source>The parse code of %1 is not valid: %2</source>
        <extracomment>Line of the check log; %1: the search engine&apos;s name, %2: why its parse code is not valid.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kChecking">
        <source>Checking %1</source>
        <extracomment>Line of the check log; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kNoneOfItsResultsCan">
        <source>%1 None of its results can be recognised.</source>
        <extracomment>Line of the check log, after the website&apos;s problem; %1: why the website&apos;s address cannot be matched (a sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kSharingFailed">
        <source>The keywords this website shares with the other websites of the check could not be looked up; the engines are asked for each website&apos;s keywords on their own.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kPairsReused" numerus="yes">
        <source>Results of %n keyword and engine pair(s) taken from this check</source>
        <extracomment>Line of the check log; %n: how many keyword and search engine pairs.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kPageTooSlow">
        <source>The result page for &apos;%1&apos; in %2 took too long to read; the query counts as failed.</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kCouldNotStoreTheResults">
        <source>Could not store the results for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kWaitingForTheDatabase">
        <source>Waiting for another task to finish writing the database; the results are stored once it has.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kFoundInAt">
        <source>&apos;%1&apos; found in %2 at %3</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name, %3: the rank (a number).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kFoundInAtFor">
        <source>&apos;%1&apos; found in %2 at %4 for %3</source>
        <extracomment>Line of the check log for a competitor; %1: the keyword, %2: the search engine&apos;s name, %3: the competitor&apos;s address, %4: the rank (a number).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kFinishedQueriesFailed">
        <source>Finished: %1 queries, %2 failed.</source>
        <extracomment>Last line of the check log; %1: how many queries were made, %2: how many of them failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kFinishedQueriesFailedNotStored">
        <source>Finished: %1 queries, %2 failed (%3 not stored: their website or keyword was deleted or changed).</source>
        <extracomment>Last line of the check log when results were not stored because their website or keyword had gone; %1: how many queries were made, %2: how many of them failed, %3: how many of those were not stored for that reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kWebsiteGone">
        <source>%1 was deleted or its address was changed: its results are not stored.</source>
        <extracomment>Line of the check log; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kWebsiteNotChecked">
        <source>%1 was deleted or its address was changed: it is not checked.</source>
        <extracomment>Line of the check log; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kKeywordGone">
        <source>&apos;%1&apos; of %2 was deleted or changed: its results are not stored.</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kStoppedTheResultsCouldNot">
        <source>Stopped: the results could not be stored in the database.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kStoppedOfQueriesDone">
        <source>Stopped: %1 of %2 queries done.</source>
        <extracomment>Last line of the check log when the user stops; %1: queries done, %2: queries planned.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="RankCheck.kStoppedOfQueriesDoneNotStored">
        <source>Stopped: %1 of %2 queries done (%3 not stored: their website or keyword was deleted or changed).</source>
        <extracomment>Last line of the check log when the user stops after results were not stored because their website or keyword had gone; %1: queries done, %2: queries planned, %3: how many of those done were not stored for that reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/RankCheck.cpp</extra-Declared>
    </message>
    <message id="ResultPage.kTheExpressionHasFewerThan">
        <source>The expression has fewer than two captures.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/ResultPage.cpp</extra-Declared>
    </message>
    <message id="ResultPage.kReadingThePageWithThe">
        <source>Reading the page with the expression took too long.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/ResultPage.cpp</extra-Declared>
    </message>
    <message id="ResultPage.kThePageCouldNotBe">
        <source>The page could not be read with the expression.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/check/ResultPage.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kCouldNotCreateTemporaryFolder">
        <source>Could not create Temporary folder.

The system reported an error: %1</source>
        <extracomment>Message, then its explanation after the blank line; %1: the system&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kBytesUnit">
        <source>%1 b</source>
        <extracomment>A file size in bytes; %1: the number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kKilobytesUnit">
        <source>%1 K</source>
        <extracomment>A file size in kilobytes; %1: the number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kMegabytesUnit">
        <source>%1 MB</source>
        <extracomment>A file size in megabytes; %1: the number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kGigabytesUnit">
        <source>%1 GB</source>
        <extracomment>A file size in gigabytes; %1: the number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.cpp</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_DestDoesNotExist">
        <source>The destination item could not be found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_FileNotFound">
        <source>The file or folder could not be found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_AccessDenied">
        <source>You do not have permission to perform this action on the current file</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_NotEnoughMemory">
        <source>The action could not be performed because there is not enough memory</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_FileInUse">
        <source>The file is currently in use by another process</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_InvalidName">
        <source>The name provided is invalid. The name may be in use by another file in the same directory or contain invalid characters. Please specify a different name.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="FileCommands.kFileError_OtherVolume">
        <source>Make sure the folder you are copying the files to is on the same volume as the source folder.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/FileCommands.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kCantFindHelp">
        <source>The Manual Could Not Be Found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kCancel">
        <source>Cancel</source>
        <extracomment>Button that closes a window or question without doing anything.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.KDelete">
        <source>Delete</source>
        <extracomment>Item of the report templates menu: deletes the chosen template.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kSave">
        <source>Save</source>
        <extracomment>Button and item of the report templates menu: saves.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kRename">
        <source>Rename</source>
        <extracomment>Item of the report templates menu: renames the chosen template.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kSaveAs">
        <source>Save As...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kOpenInWebMsg">
        <source>Would you like to open, %1 in your web browser?</source>
        <extracomment>Explanation of the question whether to open a web page; %1: the page&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kWebPageNotOpened">
        <source>The web page could not be opened.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kWebPageNotOpenedExpl">
        <source>No web browser could be started on this computer. Install one, or copy this address into a browser yourself: %1</source>
        <extracomment>Explanation of a message; %1: the web page&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kOpenInWeb">
        <source>Would You Like to Open the following URL in your Web browser?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kOK">
        <source>OK</source>
        <extracomment>Button that accepts a message or window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kSelect">
        <source>Select</source>
        <extracomment>Button of the rank check window that selects search engines.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kPreferences">
        <source>Preferences</source>
        <extracomment>Title of the preferences window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kIf">
        <source>If</source>
        <extracomment>Label at the start of a filter&apos;s rule: &quot;If&quot; [Any/All] of the conditions match.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kAny">
        <source>Any</source>
        <extracomment>Item of the filter window&apos;s menu: if any of the conditions matches.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kAll">
        <source>All</source>
        <extracomment>Item of the filter window&apos;s menu (if all of the conditions match), and the address book&apos;s row of all groups.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kDays">
        <source>days</source>
        <extracomment>Label after a number in a filter&apos;s condition: results that many days old.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kSelectAll">
        <source>Select All</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kDeselectAll">
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kSelectNone">
        <source>Select None</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kUnableToCreateDatabase">
        <source>Unable To Create Database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kLibrary">
        <source>Library</source>
        <extracomment>The whole collection of Namescout&apos;s domains, shown as the first row of its groups list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kImportKeywords">
        <source>Import Keywords...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kSelectMatching">
        <source>Select Matching...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDeselectMatching">
        <source>Deselect Matching...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kImportKeywordsFilterMsg">
        <source>Select a list of keywords to import...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kNoWebSiteSelected">
        <source>Please select a website to add keywords

Keywords are assigned to each individual websites so you must select one from the websites list.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kConfirmDeleteSearchDate">
        <source>Are you sure you want to delete this search?

The data for this search will be lost. This action can not be undone.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDiscardReportEditorChanges">
        <source>You are currently editing a report item. Would you like to discard the changes you have made to the current report item?

Any changes will be lost. This action can not be undone.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditDescription">
        <source>Edit Description...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDuplicate">
        <source>Duplicate</source>
        <extracomment>Menu item: duplicates the chosen report or section.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditFilterProperties">
        <source>Edit Filter...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditFooter">
        <source>Edit Footer</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditHeader">
        <source>Edit Header</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kConfirmDeleteTemplate">
        <source>Are you sure you want to permanently delete this report template?

Your template settings will be permanently removed. This action can not be undone.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kCustom">
        <source>Custom</source>
        <extracomment>Caption of a report window&apos;s menu button when its choice matches no preset.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kNoFilter">
        <source>No Filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kAddAFilter">
        <source>Add A Filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kErrorWebSiteNotScanned">
        <source>You have not yet checked the ranking for the selected website.

Check your rankings first before creating a report.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kAddResultsFilter">
        <source>Add Results Filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.KPressReturnToEditTitle">
        <source>Press Return To Edit Title</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDeleteKeywordChecks">
        <source>Are you sure you want to modify this keyword?

All previous scans for this keyword will be lost. If you would like to keep this keyword&apos;s statistics, try adding a new keyword instead of replacing this one. Modify this keyword?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kConfirmDeleteWebSite">
        <source>Are you sure you want to delete this website?

You will lose all past rank data for this website. This action can not be undone.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kPleaseSelectAURL">
        <source>Please select a website to create a report

You must first select a website from the websites list.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kCantDeleteKeywordsURLSDuringScan">
        <source>You can not delete keywords or URLs while your website is being checked.

You must wait until the rank check has completed or cancel the rank check.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kNoRankData">
        <source>No Rank Data Found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditTextFor">
        <source>Edit Description For</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kSearchKeywords">
        <source>Search Keywords</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kConnecting">
        <source>Connecting</source>
        <extracomment>Status while a connection to a server is made.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kFTPLoggedIn">
        <source>Logged In</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kFTPTimedOut">
        <source>Timed Out</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kCantCreateReport">
        <source>A report could not be generated for the selected website.

Make sure your rank check actually returned results for your targeted keywords and your filters are not too restrictive on their output.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kSearchEngines">
        <source>Search Engines</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kIsCheckingRanking">
        <source>Quorvane is currently checking your website&apos;s search engine ranking.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kIsCheckingRankingDesc">
        <source>Are you sure you want to cancel the process?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kEditColumnWidths">
        <source>Edit Column Widths...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kFTPUploading">
        <source>Uploading</source>
        <extracomment>Status of the upload window while files are sent.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDownloaded">
        <source>Downloaded</source>
        <extracomment>Status of the search engine update window when the scripts have arrived.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kConnectionTimedOut">
        <source>Connection timed out</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kDone">
        <source>Done</source>
        <extracomment>Status of the search engine update window when the update is over.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kSearchEngine">
        <source>Search Engine</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kWebsites">
        <source>Websites</source>
        <extracomment>Label of the rank check window&apos;s list of websites, and the plural counted there (&quot;3 Websites&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kWebsite">
        <source>Website</source>
        <extracomment>The singular counted in the rank check window (&quot;1 Website&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kReady">
        <source>Ready</source>
        <extracomment>Status line of the rank check window before a check starts.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kSelectSearchEngines">
        <source>Select the search engines below;</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kCheckRankings">
        <source>Check Rankings</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kShowDomainDetails">
        <source>Show Domain Details</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="mLocalization.kHideDomainDetails">
        <source>Hide Domain Details</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.h</extra-Declared>
    </message>
    <message id="Resources.kCouldNotLocate">
        <source>%1 could not locate some important resource files.

The file %2 could not be found within the bundle. This may be the case if you made changes to the application bundle or did not download from %3. Try downloading the application again from %4. The application will now quit.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the program&apos;s name, %2: the missing file&apos;s name, %3: the maker&apos;s web site, %4: the maker&apos;s products page.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/Resources.cpp</extra-Declared>
    </message>
    <message id="TextFileWriter.kCouldNotSave">
        <source>The file &quot;%1&quot; could not be saved.</source>
        <extracomment>Message; %1: the file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/TextFileWriter.h</extra-Declared>
    </message>
    <message id="TextFileWriter.kNoFileChosen">
        <source>No file was chosen.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/TextFileWriter.h</extra-Declared>
    </message>
    <message id="mServer.kCouldNotConnect">
        <source>Error 22: Could not connect to server. Check server address and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kCouldNotInitialize">
        <source>Could not initialize drivers. Make sure Open Transport is installed and up to date.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kErrorOpeningConnection">
        <source>Error opening connection.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kConnectionDropped">
        <source>Connection dropped.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kDomainNotFound">
        <source>Domain for address not found. Make sure your server address is correct and that you are connected to the Intenet.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kAddressInUse">
        <source>Address in use.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kInvalidPort">
        <source>Invalid port specified. Make sure you have the privilages to bind it.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kMovedPermanently">
        <source>The url has been moved permanently to a new location.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kMovedTemporarily">
        <source>The url has been moved temporarily to a new location.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kNotAuthorized">
        <source>You do not have authorization to access this URL.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kNotFound">
        <source>The requested URL could not be found.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kInternalServerError">
        <source>Internal server error. The server encountered an unexpected condition which prevented it from fulfilling the request.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="mServer.kExcludedByFilter">
        <source>Excluded by filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/mServer.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionFileNotRead">
        <source>&quot;%1&quot; could not be read.</source>
        <extracomment>Message; %1: the companion program&apos;s file name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNoProgress">
        <source>Reading the file went through more than %1 million steps without finding a row and was stopped.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of millions.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionStepsForOneRow">
        <source>Reading the file went through more than %1 million steps, in which it found one row, and was stopped.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of millions.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionStepsForRows">
        <source>Reading the file went through more than %1 million steps, in which it found %2 rows, and was stopped.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of millions, %2: a number of rows (2 or more).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionTooMuchWork">
        <source>Reading the file took more than %1 seconds of processor time and was stopped.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of seconds.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionTooMuchMemory">
        <source>Reading the file needed more than %1 MB of memory and was stopped.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionValueTooLarge">
        <source>The file holds a value larger than %1 MB, which is not read.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionAnswerTooLarge">
        <source>The file&apos;s answer is larger than %1 MB and was not read.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionDamaged">
        <source>Part of the file could not be read: it is damaged, or it was cut short or changed while it was read.</source>
        <extracomment>Why a companion program&apos;s file was not read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNotOpen">
        <source>The file is not open.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionGone">
        <source>The file could not be found.</source>
        <extracomment>Why a companion program&apos;s file was not read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNotOpened">
        <source>The file could not be opened for reading.</source>
        <extracomment>Why a companion program&apos;s file was not read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNotADatabase">
        <source>The file is not %1: it is not a database.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: what it should be (&quot;a Termquarry keyword file&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNoTable">
        <source>The file is not %1: it has no table “%2”.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: what it should be, %2: a table&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionNoColumn">
        <source>The file is not %1: its table “%2” has no column “%3”.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: what it should be, %2: a table&apos;s name, %3: a column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionTableUnreadable">
        <source>The file is not %1: its table “%2” cannot be read.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: what it should be, %2: a table&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionUnlike">
        <source>The file is not %1: its tables are not the ones read of it.</source>
        <extracomment>Why a companion program&apos;s file was not read; %1: what it should be.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionFile">
        <source>a companion program&apos;s file</source>
        <extracomment>What a companion program&apos;s file should be, when no program is named.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="CompanionDB.kCompanionStopped">
        <source>Reading the file was stopped.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/CompanionDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheNamescoutDatabaseIsNot">
        <source>The Namescout database is not open.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kANamescoutLibrary">
        <source>a Namescout library</source>
        <extracomment>What Namescout&apos;s file should be, in &quot;The file is not %1: …&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryCannotRun">
        <source>The group&apos;s query could not be run: it is not a valid query, or it asks for a table or column the library does not have.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryDoesMore">
        <source>The group&apos;s query does more than read the library, and it is not run.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupHasNoQuery">
        <source>The group has no query.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryHoldsMore">
        <source>The group&apos;s query holds more than one statement.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryWouldChange">
        <source>The group&apos;s query would change the database.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryListsNo">
        <source>The group&apos;s query lists no domain names.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="NamescoutDB.kTheGroupsQueryIsRecursive">
        <source>The group&apos;s query is recursive, and recursive queries are not run.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/NamescoutDB.cpp</extra-Declared>
    </message>
    <message id="TermquarryDB.kATermquarryFile">
        <source>a Termquarry keyword file</source>
        <extracomment>What Termquarry&apos;s file should be, in &quot;The file is not %1: …&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/companions/TermquarryDB.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kReportSubmittedSuccessfully">
        <source>Report submitted successfully!

Your bug report has been successfully sent. If you entered your email address we will get back to you if needed.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kReportFailedErrorCode">
        <source>Report failed to be submitted!

Error Code: %1</source>
        <extracomment>Message of the crash reporter; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kReportFailedWithResult">
        <source>Report failed to be submitted!

Error Code: %1
Result: %2</source>
        <extracomment>Message of the crash reporter; %1: the HTTP status number, %2: the start of the server&apos;s answer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kYouHaveNotSpecifiedAn">
        <source>You have not specified an e-mail address. Are you sure you wish to still submit this bug report?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kIfWeCannotReproduceThis">
        <source>If we cannot reproduce this error from the details in the crash log, we may need to contact you for more information. Additionally, without specifying an e-mail address, we will not be able to contact you when this bug has been resolved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="CrashReport.kNotSentInsecureAddress">
        <source>Report failed to be submitted!

The report server&apos;s address does not begin with https://, so the report was not sent: your name, e-mail address and crash log would have travelled unencrypted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/crash/CrashReport.cpp</extra-Declared>
    </message>
    <message id="DatabaseCheck.kTableMissing">
        <source>The table &quot;%1&quot; is missing.</source>
        <extracomment>Detail of the database check; %1: the table&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.cpp</extra-Declared>
    </message>
    <message id="DatabaseCheck.kUnusable">
        <source>The database cannot be used.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kUnusableMSG">
        <source>The file is damaged or is not a Quorvane database. It has been set aside, unchanged, as &quot;%1&quot;; you may start with a new, empty database or quit.</source>
        <extracomment>Explanation of the message at start-up; %1: the name the damaged file was given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kNotSetAside">
        <source>The file is damaged or is not a Quorvane database, and it could not be set aside (%1). Quorvane quits so that nothing in it is changed.</source>
        <extracomment>Explanation of the message at start-up; %1: why the file could not be renamed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kStartEmpty">
        <source>Start with a New Database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kQuit">
        <source>Quit</source>
        <extracomment>Button of a message at start-up: quits the program.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kRetry">
        <source>Retry</source>
        <extracomment>Button of a message at start-up: tries to open the database again.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kDamaged">
        <source>The database is damaged.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kDamagedMSG">
        <source>Quorvane can still read it, but some of what it holds may be wrong or missing. Keep a copy of the file &quot;%1&quot; before you change anything.</source>
        <extracomment>Explanation of the message at start-up; %1: the database file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kDetails">
        <source>Details: %1</source>
        <extracomment>Last paragraph of a message at start-up; %1: what the check found.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kFaults">
        <source>The check found %1 faults; the first: %2. The whole list is in the details.</source>
        <extracomment>Last paragraph of a message; %1: how many faults the check found (more than one), %2: the first of them.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kUnavailable">
        <source>The database cannot be opened now.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kInUse">
        <source>The database is in use by another program. Quit the other program, or wait until it has finished, and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kDiskFull">
        <source>The disk that holds the database is full. Free some space on it and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kReadOnly">
        <source>The database cannot be written: the file or its folder is read-only, or you may not change it. Change its permissions and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kCannotBeRead">
        <source>The database cannot be read: the disk reported an error. Check the disk and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kNotAFileMSG">
        <source>&quot;%1&quot; is %2, not a file. Quorvane keeps its database in regular files: move the item out of the folder and try again.</source>
        <extracomment>Explanation of a message at start-up; %1: the database&apos;s path, %2: what it is instead (such as &quot;a named pipe&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kNothingChanged">
        <source>Nothing in the file &quot;%1&quot; was changed.</source>
        <extracomment>Last paragraph of a message at start-up; %1: the database file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kChecking">
        <source>Checking the database…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseCheck.kCheckingMSG">
        <source>Quorvane did not end properly last time, so it reads the whole database once to make sure it is sound.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseCheck.h</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDiskIsFullFree">
        <source>The disk is full. Free some space on it and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseIsInUse">
        <source>The database is in use by another task (a rank check, perhaps). Try again when it has finished.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseFileCannotBe">
        <source>The database file cannot be changed: it is read-only.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseFileCouldNot">
        <source>The database file could not be written. The disk may be full or damaged.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseFileIsDamaged">
        <source>The database file is damaged.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseFileCouldNot2">
        <source>The database file could not be opened.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseReportedError">
        <source>The database reported error %1.</source>
        <extracomment>Why the database could not be optimized; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheDatabaseReported">
        <source>The database reported: %1</source>
        <extracomment>Why the database could not be optimized; %1: the database&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kNothingWasRemoved">
        <source>Nothing was removed. %1</source>
        <extracomment>Message of the optimize window; %1: why (a sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kDamagedNothingChanged">
        <source>The database is damaged, so nothing was removed or compacted. Quit Quorvane: when it next starts, it checks the file again and offers to set it aside. (%1)</source>
        <extracomment>Message of the optimize window; %1: what the check found.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheOldResultsWereRemoved">
        <source>The old results were removed, but the database could not be compacted. %1</source>
        <extracomment>Message of the optimize window; %1: why (a sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheCopyIsNotSound">
        <source>The compacted copy did not read back whole; the database was left as it was.</source>
        <extracomment>Why the database could not be compacted: its compacted copy did not pass the check.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheCopyWentAway">
        <source>The compacted copy beside the database was moved or replaced; the database was left as it was.</source>
        <extracomment>Why the database could not be compacted: its compacted copy was moved or replaced by something else.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheFileChangedMeanwhile">
        <source>Another program wrote to the database while it was being compacted. Everything it wrote is kept; optimize again to compact the file.</source>
        <extracomment>Why the database could not be compacted: another program committed to it in the instant before the move.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheFileIsOpenElsewhere">
        <source>Another program or task has the database open, so the compacted copy could not take its place; the database was left as it was. Close it and optimize again.</source>
        <extracomment>Why the database could not be compacted: another connection had the file open as the copy was to take its place.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheFileWasMoved">
        <source>The database file was moved or replaced while it was being compacted; it was left as it was.</source>
        <extracomment>Why the database could not be compacted: the file was moved, or its link changed, during the compaction.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kNoNameForTheCopy">
        <source>No compacted copy could be made beside the database: %1 and every name before it are taken by other files.</source>
        <extracomment>Why the database could not be compacted; %1: the last of the names tried for the copy.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kTheOwnerCannotBeKept">
        <source>The compacted copy could not be given the database file&apos;s owner, group and permissions; the database was left as it was.</source>
        <extracomment>Why the database could not be compacted: the copy could not take the file&apos;s owner, group or permissions.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kCopiesLeft">
        <source>Copies an earlier optimisation made could not be removed. Remove them yourself:
%1</source>
        <extracomment>Said after an optimisation; %1: the copies an earlier optimisation left (one per line).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseOptimizer.kRecordSetAside">
        <source>The list of compacted copies beside the database was not a file this program writes, so it was not read; it was kept as %1.</source>
        <extracomment>Said after an optimisation; %1: the name the unreadable record of copies was given (a path).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseOptimizer.cpp</extra-Declared>
    </message>
    <message id="DatabaseWait.kTitle">
        <source>Database Busy</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kBusy">
        <source>The database is busy.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgram" numerus="yes">
        <source>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramMs" numerus="yes">
        <source>Another program is writing the database. Your change is made as soon as it has finished, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheck" numerus="yes">
        <source>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckMs" numerus="yes">
        <source>A rank check is writing the database. Your change is made as soon as it has finished its page, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorker" numerus="yes">
        <source>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n second(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerMs" numerus="yes">
        <source>Quorvane is importing keywords, deleting results or optimizing the database. Your change is made as soon as that has finished, or refused after %n millisecond(s). Cancel refuses it now.</source>
        <extracomment>Explanation in the database busy window; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kNotSaved">
        <source>Your change could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramTooLong" numerus="yes">
        <source>Another program kept the database busy for more than %n second(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kOtherProgramTooLongMs" numerus="yes">
        <source>Another program kept the database busy for more than %n millisecond(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckTooLong" numerus="yes">
        <source>A rank check kept the database busy for more than %n second(s). Nothing of the change was kept. Try again when the check has finished, or stop it.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kRankCheckTooLongMs" numerus="yes">
        <source>A rank check kept the database busy for more than %n millisecond(s). Nothing of the change was kept. Try again when the check has finished, or stop it.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerTooLong" numerus="yes">
        <source>An import, a deletion or the optimization of the database kept it busy for more than %n second(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of seconds.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kWorkerTooLongMs" numerus="yes">
        <source>An import, a deletion or the optimization of the database kept it busy for more than %n millisecond(s). Nothing of the change was kept. Try again when it has finished.</source>
        <extracomment>Why a change was refused; %n: a number of milliseconds (less than a second).</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kCancelled">
        <source>You stopped waiting for the busy database. Nothing of the change was kept.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="DatabaseWait.kEnded">
        <source>Quorvane is ending. Nothing of the change was kept.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/DatabaseWait.h</extra-Declared>
    </message>
    <message id="FilterCondition.kNulInQuotedValue">
        <source>a quoted value holds a NUL character</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kQuotedValueNotClosed">
        <source>a quoted value is not closed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kNotAWholeNumber">
        <source>&quot;%1&quot; is not a whole number</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the text that should be a number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kOperatorNotAllowed">
        <source>the operator &quot;%1&quot; is not allowed</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the operator as written.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kCharacterNotAllowed">
        <source>the character &quot;%1&quot; is not allowed</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the character.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kPatternEndsInEscape">
        <source>a LIKE pattern ends in its escape character</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kPatternEscapesOrdinary">
        <source>a LIKE pattern escapes an ordinary character</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kPatternHasNoValue">
        <source>a LIKE pattern has no value</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kNotLikeOnlyContains">
        <source>NOT LIKE is only allowed as &quot;does not contain&quot;</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kPatternWithoutWildcard">
        <source>a LIKE pattern neither begins nor ends with &quot;%&quot;</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kConditionTooLong">
        <source>the condition is too long</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kConditionEmpty">
        <source>the condition is empty</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kNotAResultColumn">
        <source>&quot;%1&quot; is not a result column</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the column name as written.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kNumberColumnNeeds">
        <source>&quot;%1&quot; needs =, &gt; or &lt; and a whole number</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kComparedWithNonNumber">
        <source>&quot;%1&quot; is compared with something other than a whole number</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kComparedWithNonText">
        <source>&quot;%1&quot; is compared with something other than a quoted text</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kTextColumnNeeds">
        <source>&quot;%1&quot; needs =, !=, LIKE or NOT LIKE and a quoted text</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kLikeWithoutText">
        <source>LIKE is followed by something other than a quoted text</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kOnlyBackslashEscape">
        <source>only ESCAPE &apos;\&apos; is allowed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kNotAJoiner">
        <source>&quot;%1&quot; stands where AND or OR belongs</source>
        <extracomment>Why a filter&apos;s condition cannot be used; %1: the word found instead of AND or OR.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="FilterCondition.kJoinersMixed">
        <source>AND and OR are mixed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/FilterCondition.cpp</extra-Declared>
    </message>
    <message id="RankDB.kColumnCannotBeShown">
        <source>The column &quot;%1&quot; cannot be shown.</source>
        <extracomment>Why results cannot be shown; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kResultsCannotBeSorted">
        <source>The results cannot be sorted by &quot;%1&quot;.</source>
        <extracomment>Why results cannot be shown; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kBadSortDirection">
        <source>The sort direction &quot;%1&quot; is neither ASC nor DESC.</source>
        <extracomment>Why results cannot be shown; %1: the direction as stored.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kColumnCannotBeSearched">
        <source>The column &quot;%1&quot; cannot be searched.</source>
        <extracomment>Why results cannot be shown; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kConditionNotValid">
        <source>The filter&apos;s condition is not valid.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kEnginesCannotBeSorted">
        <source>The engines cannot be sorted by &quot;%1&quot;.</source>
        <extracomment>Why the search engines cannot be listed; %1: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBQueries.cpp</extra-Declared>
    </message>
    <message id="RankDB.kCheckIsIncomplete">
        <source>This check is incomplete: %1 of %2 keyword and search engine pairs were checked.</source>
        <extracomment>Tip of a check in the history; %1: pairs checked, %2: pairs planned.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBReuse.cpp</extra-Declared>
    </message>
    <message id="RankDB.kIncompleteMark">
        <source>%1 of %2</source>
        <extracomment>Mark of an incomplete check in the history list; %1: pairs checked, %2: pairs planned.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/RankDBReuse.cpp</extra-Declared>
    </message>
    <message id="ResultsPlan.kTheConditionIsNotValid">
        <source>The condition is not valid.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/ResultsPlan.cpp</extra-Declared>
    </message>
    <message id="ResultsStream.kResultsTookTooLong">
        <source>The results took longer than %1 seconds to read and were stopped.</source>
        <extracomment>Why the results list stopped; %1: a number of seconds.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/ResultsStream.cpp</extra-Declared>
    </message>
    <message id="SiteMatch.kNoWebsiteAddress">
        <source>No website address.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/SiteMatch.cpp</extra-Declared>
    </message>
    <message id="SiteMatch.kNamesNoHost">
        <source>The website address &quot;%1&quot; names no host.</source>
        <extracomment>Why a website cannot be checked; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/SiteMatch.cpp</extra-Declared>
    </message>
    <message id="cDB.kFileLabel">
        <source>File</source>
        <extracomment>Label before the version of the database file, in &quot;File: 2.1, Application: 2.2&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kApplicationLabel">
        <source>Application</source>
        <extracomment>Label before the version of the program, in &quot;File: 2.1, Application: 2.2&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kFileDoesNotExist">
        <source>The file does not exist.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kUnableToWrite">
        <source>Unable to write to database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kCouldNotBeOpened">
        <source>The database could not be opened.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kNotTheCorrectFormat">
        <source>The Project File Could not be opened because it is not the correct format</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kFolderNotCreated">
        <source>The folder %1 could not be created.</source>
        <extracomment>Last paragraph of a message; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kErrorCode">
        <source>Error: %1 %2</source>
        <extracomment>Last line of a database message; %1: the error number, %2: the database&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kBadTableDefinition">
        <source>The table or a column has an invalid name or type.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kBadColumnDefinition">
        <source>The table or column has an invalid name or type.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kBadTableOrColumnName">
        <source>Invalid table or column name.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kValueNotStorable">
        <source>This kind of value cannot be stored.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kNoSuchTable">
        <source>The table does not exist in the database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kNoSuchTableMSG">
        <source>The table %1 does not exist in the database.</source>
        <extracomment>Explanation of a message; %1: the table&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kVacuumInTransaction">
        <source>cannot VACUUM from within a transaction</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kCouldNotCarryOut">
        <source>The database could not carry out the operation.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.cpp</extra-Declared>
    </message>
    <message id="cDB.kDBError">
        <source>An error occurred during the operation.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kNewerDatabase">
        <source>This database was written by a newer version of the application.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kNewerDatabaseMSG">
        <source>It is opened read-only so that nothing in it is changed or lost. Install the newer version of the application to work with it.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kUpgradeFailed">
        <source>The database could not be brought up to date.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kCreateFailed">
        <source>Could not Create Database File</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kWriteFailed">
        <source>Your changes could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kTooSlow">
        <source>The query took longer than %1 seconds and was stopped. Simplify the filter&apos;s condition.</source>
        <extracomment>Why a filter&apos;s results stopped; %1: a number of seconds.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kRefusedWrite">
        <source>%1 Nothing of the last change was kept.</source>
        <extracomment>Explanation of a refused write; %1: why, a whole sentence that names the disk or folder (such as &quot;The disk that holds the folder “/home/me” is full. Free some space on it and try again.&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kWriteFailedMSG">
        <source>The database file could not be written. Nothing of the last change was kept.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kInUse">
        <source>Another task of Quorvane, or another program, was writing the database and did not finish in time. Nothing of the last change was kept. Try again when it has finished.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kDamaged">
        <source>The database file is damaged. Quit Quorvane: when it next starts, it checks the file and offers to set it aside.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kNotOpened">
        <source>The database file could not be opened.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kOutOfMemory">
        <source>There is not enough memory for the operation. Close other programs and try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kCheckUnderWay">
        <source>A rank check is under way.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kCheckUnderWayMSG">
        <source>Wait for the check to finish, or stop it, then try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kWorkUnderWay">
        <source>Keywords are being imported or results deleted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="cDB.kWorkUnderWayMSG">
        <source>Wait until that has finished, then try again.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/db/cDB.h</extra-Declared>
    </message>
    <message id="FTPModule.kBytes">
        <source>B</source>
        <extracomment>Unit written straight after a file size in bytes (&quot;512B&quot;); keep it short.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPModule.cpp</extra-Declared>
    </message>
    <message id="FTPModule.kKilobytes">
        <source>K</source>
        <extracomment>Unit written straight after a file size in kilobytes (&quot;12K&quot;); keep it short.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPModule.cpp</extra-Declared>
    </message>
    <message id="FTPModule.kMegabytes">
        <source>MB</source>
        <extracomment>Unit written straight after a file size in megabytes (&quot;1.5MB&quot;); keep it short.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPModule.cpp</extra-Declared>
    </message>
    <message id="FTPModule.kGigabytes">
        <source>GB</source>
        <extracomment>Unit written straight after a file size in gigabytes (&quot;2.0GB&quot;); keep it short.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPModule.cpp</extra-Declared>
    </message>
    <message id="FTPStrings.kLoggingIn">
        <source>Logging In...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kOpeningConnection">
        <source>Opening Connection</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSecuringConnection">
        <source>Securing Connection</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSendingUsername">
        <source>Sending Username</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSendingPassword">
        <source>Sending Password</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kGettingDirectory">
        <source>Getting Directory</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kInitializingSession">
        <source>Initializing session</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kUploadingFile">
        <source>Uploading File...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kDownloadingFile">
        <source>Downloading File...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTransferring">
        <source>Transferring %1</source>
        <extracomment>Status of the upload window; %1: the file&apos;s name in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTransferringList">
        <source>Transferring List</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kChangingDirectories">
        <source>Changing Directories</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kResumingTransfer">
        <source>Resuming Transfer</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSwitching">
        <source>Switching</source>
        <extracomment>Status of the upload window while the server changes folder.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSwitchingTo">
        <source>Switching to %1</source>
        <extracomment>Status of the upload window; %1: the folder&apos;s name in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSwitchingToParent">
        <source>Switching to Parent Directory</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kRequesting">
        <source>Requesting</source>
        <extracomment>Status of the upload window while the server&apos;s listing is asked for.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kCreatingNewDirectory">
        <source>Creating New Directory...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kCreating">
        <source>Creating %1</source>
        <extracomment>Status of the upload window; %1: the folder&apos;s name in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kListing">
        <source>Listing...</source>
        <extracomment>Status of the upload window while the server lists a folder.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kDeletingDirectory">
        <source>Deleting Directory...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kDeletingFile">
        <source>Deleting File...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kDeleting">
        <source>Deleting %1</source>
        <extracomment>Status of the upload window; %1: the file&apos;s name in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kRenamingItem">
        <source>Renaming Item...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kRenamingFrom">
        <source>Renaming From %1</source>
        <extracomment>Status of the upload window; %1: the old path in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kRenamingTo">
        <source>Renaming To %1</source>
        <extracomment>Status of the upload window; %1: the new path in quotes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kChangingPermissions">
        <source>Changing Permissions...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSendingCommand">
        <source>Sending Command</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kSendingRawCommand">
        <source>Sending Raw Command</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kCertificateRefused">
        <source>The server&apos;s certificate could not be verified: %1</source>
        <extracomment>Why an upload failed; %1: the certificate&apos;s problems, separated by semicolons.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTlsFailed">
        <source>The secure connection could not be established: %1</source>
        <extracomment>Why an upload failed; %1: the network&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kProtectionRefused">
        <source>The server refused to protect file transfers (PROT P), so nothing was sent unprotected: %1</source>
        <extracomment>Why an upload failed; %1: the server&apos;s answer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kBadGreeting">
        <source>The server did not greet as an FTP server does: %1</source>
        <extracomment>Why an upload failed; %1: the server&apos;s first answer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kLineTooLong">
        <source>The server sent a reply line longer than 8192 bytes.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kReplyTooLong">
        <source>The server sent a reply longer than 256 KB.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kUnsafeCommand">
        <source>The command holds a line break or a NUL character and was not sent: %1</source>
        <extracomment>Why an upload failed; %1: the command as it would have been sent.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTypeRefused">
        <source>The server refused the transfer type: %1</source>
        <extracomment>Why an upload failed; %1: the server&apos;s answer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kCannotRead">
        <source>The local file could not be read: %1</source>
        <extracomment>Why an upload failed; %1: the local file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kCannotWriteBecause">
        <source>The local file %1 could not be written. %2</source>
        <extracomment>Why a download failed; %1: the local file&apos;s path, %2: why, a whole sentence that names the cause and its place (such as &quot;The disk that holds the folder “/home/me” is full. Free some space on it and try again.&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTooLarge">
        <source>The transfer is larger than the client keeps in memory.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kLinkRefused">
        <source>The local file is a link and was not written through: %1</source>
        <extracomment>Why a download failed; %1: the local file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTooDeep">
        <source>The folder tree is nested too deeply.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kNoListeningPort">
        <source>No local port could be opened for the server to connect to.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kLoginTimedOut">
        <source>The server did not answer during the login.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTookTooLong">
        <source>The server sent or took the data too slowly, so the operation was stopped after its time ran out.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kTooManyPreliminary">
        <source>The server kept saying it would answer later without ever answering, so the connection was closed.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="FTPStrings.kClearTextAfterAuth">
        <source>The server sent more text in the clear after agreeing to a secure connection, so the connection was closed: the text could have been inserted by someone else.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ftp/FTPStrings.h</extra-Declared>
    </message>
    <message id="SEStatsGraph.kDefaultTitleText">
        <source>No Website Selected</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/graphs/SEStatsGraph.cpp</extra-Declared>
    </message>
    <message id="SEStatsGraph.kCompareTitle">
        <source>Compare Keywords</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/graphs/SEStatsGraph.cpp</extra-Declared>
    </message>
    <message id="SEStatsGraph.kDateAxisLabel">
        <source>Date</source>
        <extracomment>Label of a rank chart&apos;s horizontal axis.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/graphs/SEStatsGraph.cpp</extra-Declared>
    </message>
    <message id="SEStatsGraph.kRankAxisLabel">
        <source>Rank</source>
        <extracomment>Label of a rank chart&apos;s vertical axis (the position in the search results).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/graphs/SEStatsGraph.cpp</extra-Declared>
    </message>
    <message id="PDFDocumentWriter.kWriteCancelled">
        <source>The PDF document was not written: the write was cancelled.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFDocumentWriter.cpp</extra-Declared>
    </message>
    <message id="PDFStrings.kCouldNotFindFont">
        <source>Could not find font &quot;%1.&quot;</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kNoUsableEncodingTable">
        <source>Could not find a usable encoding table for font %1.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kTableMissing">
        <source>&apos;%1&apos; table missing from font &quot;%2.&quot;</source>
        <extracomment>Why a PDF report could not be made; %1: the font table&apos;s four-letter tag, %2: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kTableTooShort">
        <source>&apos;%1&apos; table of font &quot;%2&quot; is too short.</source>
        <extracomment>Why a PDF report could not be made; %1: the font table&apos;s four-letter tag, %2: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kZeroUnitsPerEm">
        <source>Font &quot;%1&quot; gives 0 units per em.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kFontFileNotFound">
        <source>Could not find font file for font &quot;%1&quot;.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kUnknownFontFileFormat">
        <source>Unknown font file format. File: %1</source>
        <extracomment>Why a PDF report could not be made; %1: the font file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kFontFileNotOpened">
        <source>Failed to open stream for font &quot;%1&quot; located at %2.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name, %2: the font file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kFontFileNotRead">
        <source>Could not read the font file for font &quot;%1&quot; located at %2.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name, %2: the font file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kFontFileNotParsed">
        <source>Could not parse font file for font &quot;%1&quot;.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kInvalidScalerType">
        <source>Invalid scaler type; expecting 0x74727565 or 0x00010000, but found 0x%1.</source>
        <extracomment>Why a PDF report could not be made; %1: the hexadecimal number found in the font file.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kTableDirectoryTruncated">
        <source>The table directory of font &quot;%1&quot; is truncated.</source>
        <extracomment>Why a PDF report could not be made; %1: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kRequiredTableMissing">
        <source>The required font table &quot;%1&quot; was not found for font &quot;%2&quot;.</source>
        <extracomment>Why a PDF report could not be made; %1: the font table&apos;s four-letter tag, %2: the font&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kInvalidImageFormat">
        <source>Invalid image format %1.</source>
        <extracomment>Why a PDF report could not be made; %1: the picture format&apos;s code.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kInvalidColorSpace">
        <source>Invalid colorspace %1.</source>
        <extracomment>Why a PDF report could not be made; %1: the colour space&apos;s code.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kInvalidImageData">
        <source>Invalid image data: %1 bytes for a %2 x %3 %4 image, expected %5.</source>
        <extracomment>Why a PDF report could not be made; %1: bytes given, %2: width, %3: height, %4: the colour space, %5: bytes expected.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="PDFStrings.kNotEncodedAsJPEG">
        <source>The picture could not be encoded as JPEG: %1</source>
        <extracomment>Why a PDF report could not be made; %1: the picture writer&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/pdf/PDFStrings.h</extra-Declared>
    </message>
    <message id="FilterDetails.kCompetitorAnalysis">
        <source>Competitor Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/FilterDetails.cpp</extra-Declared>
    </message>
    <message id="Preferences.kCouldNotRead">
        <source>Error: Could not read preferences file.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kCouldNotReadExpl">
        <source>%1

Quorvane starts with its default settings and will not replace the file “%2”.</source>
        <extracomment>Explanation of a message at start-up; %1: the system&apos;s reason, %2: the preferences file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kDamaged">
        <source>Your preferences could not be read.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kDamagedExpl">
        <source>The preferences file is damaged (%1). It was kept as “%2”, and Quorvane starts with its default settings.</source>
        <extracomment>Explanation of a message at start-up; %1: what is damaged, %2: the path the file was kept at.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kDamagedNotMovedExpl">
        <source>The preferences file “%2” is damaged (%1) and could not be set aside. Quorvane starts with its default settings and will not replace the file.</source>
        <extracomment>Explanation of a message at start-up; %1: what is damaged, %2: the preferences file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kNotSaved">
        <source>Your preferences could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kNotSavedExpl">
        <source>%1

The file “%2” was left as it was.</source>
        <extracomment>Explanation of a message; %1: why the preferences were not saved (a sentence), %2: the preferences file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kNotSavedNowExpl">
        <source>%1

The file “%2” was left as it was. Quorvane keeps what you saved and writes it again at your next save and when it quits.</source>
        <extracomment>Explanation of a message naming what was not saved; %1: why (a sentence), %2: the preferences file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kNotReplaced">
        <source>The existing preferences file could not be read at start-up, so it was not replaced.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kSessionOnly">
        <source>Passwords will be kept for this session only.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kSessionOnlyExpl">
        <source>Quorvane keeps passwords in the system keyring, which could not be reached or has no keyring to keep them in. Passwords you enter are forgotten when Quorvane quits.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kCompanyDetails">
        <source>Created with Quorvane from Tellmoor Software</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kHoldsNoSettings">
        <source>it holds no settings</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="Preferences.kLargerThanAnyPreferences">
        <source>it is larger than %1 MB, more than any preferences hold</source>
        <extracomment>Why the preferences file was set aside (inside a sentence); %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/Preferences.cpp</extra-Declared>
    </message>
    <message id="TransportManager.kDocumentTooLarge">
        <source>The document is larger than %1 MB.</source>
        <extracomment>Why preferences could not be read; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportManager.cpp</extra-Declared>
    </message>
    <message id="TransportManager.kNestedTooDeep">
        <source>The elements are nested more than %1 deep (line %2).</source>
        <extracomment>Why preferences could not be read; %1: the deepest nesting allowed, %2: the line number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportManager.cpp</extra-Declared>
    </message>
    <message id="TransportManager.kXmlErrorAt">
        <source>%1 (line %2, column %3)</source>
        <extracomment>Why preferences could not be read; %1: the XML reader&apos;s error, %2: the line number, %3: the column number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportManager.cpp</extra-Declared>
    </message>
    <message id="TransportManager.kNoRootElement">
        <source>The document has no root element.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportManager.cpp</extra-Declared>
    </message>
    <message id="TransportManager.kStoredItemEmpty">
        <source>The stored item is empty.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportManager.cpp</extra-Declared>
    </message>
    <message id="TransportableDictionary.kItemWithoutKey">
        <source>A dictionary item has no key.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportableContainers.cpp</extra-Declared>
    </message>
    <message id="TransportableValues.kTooFewComponents">
        <source>The colour “%1” has fewer than three components.</source>
        <extracomment>Why preferences could not be read; %1: the colour as stored.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/prefs/TransportableValues.cpp</extra-Declared>
    </message>
    <message id="AddressBook.kFolderCannotBeRead">
        <source>The contacts folder &quot;%1&quot; cannot be read.</source>
        <extracomment>Why the address book could not be read; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/AddressBook.cpp</extra-Declared>
    </message>
    <message id="AddressBook.kFileTooLarge">
        <source>The contacts file &quot;%1&quot; is too large to be read.</source>
        <extracomment>Why the address book could not be read; %1: the file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/AddressBook.cpp</extra-Declared>
    </message>
    <message id="AddressBook.kFileCannotBeRead">
        <source>The contacts file &quot;%1&quot; cannot be read.</source>
        <extracomment>Why the address book could not be read; %1: the file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/AddressBook.cpp</extra-Declared>
    </message>
    <message id="AddressBook.kTooManyCards">
        <source>The contacts folder holds too many cards.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/AddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDate">
        <source>Date:</source>
        <extracomment>Label on a report&apos;s cover page, before the report&apos;s date.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kWebsite">
        <source>Website:</source>
        <extracomment>Label on a report&apos;s cover page, before the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kRecipient">
        <source>Recipient:</source>
        <extracomment>Label on a report&apos;s cover page, before the recipient&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kAnErrorOccurredWhileSaving">
        <source>An error occurred while saving the PDF

Could not save the PDF to %1. Maybe the file is open?</source>
        <extracomment>Message, then its explanation after the blank line; %1: the PDF file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kAnErrorOccurredWhileSavingBecause">
        <source>An error occurred while saving the PDF

Could not save the PDF to %1. %2</source>
        <extracomment>Message, then its explanation after the blank line; %1: the PDF file&apos;s path, %2: why, one or two whole sentences that name the cause and its place (such as &quot;The disk that holds the folder “/home/me” is full.&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kTheReportCouldNotBeMade">
        <source>The report could not be made

%1</source>
        <extracomment>Message, then its explanation after the blank line; %1: why the report could not be made.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kConditionCannotBeUsed">
        <source>The condition of the section &quot;%1&quot; cannot be used: %2</source>
        <extracomment>Why a report could not be made; %1: the section&apos;s name, %2: why its condition cannot be used.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kColumnCannotBeShown">
        <source>The section &quot;%1&quot; asks for the column &quot;%2&quot;, which a report cannot show.</source>
        <extracomment>Why a report could not be made; %1: the section&apos;s name, %2: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kCannotBeGroupedBy">
        <source>The section &quot;%1&quot; cannot be grouped by &quot;%2&quot;.</source>
        <extracomment>Why a report could not be made; %1: the section&apos;s name, %2: the column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kNoDatabaseIsOpen">
        <source>No database is open.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kDatabaseError">
        <source>database error %1</source>
        <extracomment>Why a report&apos;s section is empty; %1: the database&apos;s error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportRender.kDateChecked">
        <source>Date Checked: %1</source>
        <extracomment>Beside a report section&apos;s title; %1: the date of the check.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportRender.cpp</extra-Declared>
    </message>
    <message id="ReportUpdater.kTheReportPreviewCouldNot">
        <source>The report preview could not be made

No temporary file could be created in %1.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the temporary folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/reports/ReportUpdater.cpp</extra-Declared>
    </message>
    <message id="CredentialStore.kServiceError">
        <source>The Secret Service answered error %1.</source>
        <extracomment>Why a password could not be kept; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/CredentialStore.cpp</extra-Declared>
    </message>
    <message id="CredentialStore.kNoAnswer">
        <source>The Secret Service did not answer within %1 seconds.</source>
        <extracomment>Why a password could not be kept; %1: a number of seconds.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/CredentialStore.cpp</extra-Declared>
    </message>
    <message id="CredentialStore.kKeyring">
        <source>Keeping passwords in the keyring</source>
        <extracomment>What is lost when the keyring module cannot be loaded.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/CredentialStore.cpp</extra-Declared>
    </message>
    <message id="Dialogs.kYes">
        <source>Yes</source>
        <extracomment>Button of a question: answers yes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Dialogs.cpp</extra-Declared>
    </message>
    <message id="Dialogs.kNo">
        <source>No</source>
        <extracomment>Button of a question: answers no.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Dialogs.cpp</extra-Declared>
    </message>
    <message id="Folders.kNamedPipe">
        <source>a named pipe</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="Folders.kSocket">
        <source>a socket</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="Folders.kFolder">
        <source>a folder</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="Folders.kDevice">
        <source>a device</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="Folders.kSymbolicLink">
        <source>a symbolic link</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="Folders.kNotAFile">
        <source>&quot;%1&quot; is %2, not a file.</source>
        <extracomment>Why a file was not opened; %1: its path, %2: what it is instead (such as &quot;a named pipe&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/Folders.h</extra-Declared>
    </message>
    <message id="LateLibrary.kLibraryMissing">
        <source>%1 is not available: the library %2 could not be loaded (%3).</source>
        <extracomment>A feature could not start: %1 the feature (&quot;Spelling&quot;), %2 the library&apos;s file name, %3 the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/LateLibrary.cpp</extra-Declared>
    </message>
    <message id="LateLibrary.kFunctionMissing">
        <source>%1 is not available: the library %2 does not have the function %3 (it is not the version this program was built for).</source>
        <extracomment>%1 the feature, %2 the library&apos;s file name, %3 the missing function&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/LateLibrary.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kNotOpen">
        <source>The database is not open.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kFileExists">
        <source>The file exists already.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kCannotOpenFile">
        <source>unable to open database file</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kEmptyStatement">
        <source>The statement is empty.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kOneStatement">
        <source>Only one statement may be run at a time.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kValueCount">
        <source>The statement takes %1 values, %2 were given.</source>
        <extracomment>A database error; %1: how many values the statement takes, %2: how many were given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kInvalidTableName">
        <source>Invalid table name: %1</source>
        <extracomment>A database error; %1: the table&apos;s name as given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kInvalidColumnName">
        <source>Invalid column name: %1</source>
        <extracomment>A database error; %1: the column&apos;s name as given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SQLiteDatabase.kInvalidSavepointName">
        <source>Invalid savepoint name: %1</source>
        <extracomment>A database error; %1: the savepoint&apos;s name as given.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SQLiteDatabase.cpp</extra-Declared>
    </message>
    <message id="SpellChecker.kSpelling">
        <source>Spelling</source>
        <extracomment>What is lost when the spelling library cannot be loaded.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/SpellChecker.cpp</extra-Declared>
    </message>
    <message id="WriteFailure.kDiskFull">
        <source>The disk that holds the folder “%1” is full. Free some space on it and try again.</source>
        <extracomment>Why a file was not written; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kTemporaryFolderFull">
        <source>The temporary folder “%1” is full. Free some space on its disk, or set TMPDIR to a folder on a disk with more room, and try again.</source>
        <extracomment>Why a file was not written; %1: the temporary folder&apos;s path (TMPDIR is the setting&apos;s name: keep it as it is).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kReadOnly">
        <source>The folder “%1” is on a disk that can only be read.</source>
        <extracomment>Why a file was not written; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kFolderGone">
        <source>The folder “%1” no longer exists.</source>
        <extracomment>Why a file was not written; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kFolderRefused">
        <source>You do not have permission to write in the folder “%1”.</source>
        <extracomment>Why a file was not written; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kFileRefused">
        <source>You do not have permission to change the file “%1”.</source>
        <extracomment>Why a file was not written; %1: the file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kTooLarge">
        <source>The file “%1” would be larger than the system lets this program write.</source>
        <extracomment>Why a file was not written; %1: the file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kDiskFailed">
        <source>The disk that holds the folder “%1” failed to write (an input/output error).</source>
        <extracomment>Why a file was not written; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kNotWrittenBecause">
        <source>The file “%1” could not be written: %2.</source>
        <extracomment>Why a file was not written; %1: the file&apos;s path, %2: the system&apos;s reason (such as &quot;Is a directory&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="WriteFailure.kNotWritten">
        <source>The file “%1” could not be written.</source>
        <extracomment>Why a file was not written, when nothing more is known; %1: the file&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/runtime/WriteFailure.h</extra-Declared>
    </message>
    <message id="CaptchaSession.kThePageHoldsNoCaptcha">
        <source>The page holds no CAPTCHA picture.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/CaptchaSession.cpp</extra-Declared>
    </message>
    <message id="CaptchaSession.kThePageHoldsNoForm">
        <source>The page holds no form for the code.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/CaptchaSession.cpp</extra-Declared>
    </message>
    <message id="SESocket.kNoAddressToQueryFor">
        <source>No address to query for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kTheApplicationIdentifier">
        <source>The application identifier &quot;%3&quot; is not set, so nothing was asked for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name, %3: the identifier&apos;s placeholder name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kErrorRetrievingSearchResultsFor">
        <source>Error retrieving search results for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kResultsReceivedFor">
        <source>Results received for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kRedirectFor">
        <source>Redirect for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kRedirectWithoutATargetFor">
        <source>Redirect without a target for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kRedirectToAnAddressThat">
        <source>Redirect to an address that is not http or https for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kTooManyRedirectsFor">
        <source>Too many redirects for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kOveruseErrorFor">
        <source>Overuse error for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log: the search engine refused more queries; %1: the keyword, %2: the search engine&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SESocket.kHTTPError">
        <source>HTTP Error %3 for &apos;%1&apos; in %2</source>
        <extracomment>Line of the check log; %1: the keyword, %2: the search engine&apos;s name, %3: the HTTP status number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SESocket.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kErrorLine">
        <source>%1
Line: %2</source>
        <extracomment>Explanation of a message; %1: the line of the definitions file, %2: its line number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kDocumentTooLarge">
        <source>The definitions document is larger than %1 MB.</source>
        <extracomment>Why the search engine definitions were not read; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kDocumentTooDeep">
        <source>The definitions document nests its elements more than %1 deep (line %2).</source>
        <extracomment>Why the search engine definitions were not read; %1: the deepest nesting allowed, %2: the line number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItHasNoName">
        <source>it has no name.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsNameCountryOrType">
        <source>its name, country or type is too long.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsNameOrCountryHolds">
        <source>its name or country holds a NUL character.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsCaptchaAddressIsNot">
        <source>its CAPTCHA address is too long or holds a NUL character.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsAddressIsTooLong">
        <source>its address is too long.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsAddressIsNotAn">
        <source>its address is not an http or https address.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsAddressHoldsTheUnknown">
        <source>its address holds the unknown placeholder [^%1].</source>
        <extracomment>End of a sentence about a search engine definition (&quot;... is not valid: its address ...&quot;); %1: the placeholder&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsExpressionIsTooLong">
        <source>its expression is too long.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsExpressionDoesNotCompile">
        <source>its expression does not compile (%1).</source>
        <extracomment>End of a sentence about a search engine definition (&quot;... is not valid: its expression ...&quot;); %1: the compiler&apos;s error.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsExpressionHasFewerThan">
        <source>its expression has fewer than two capture groups.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kItsIsNotValidBase64">
        <source>its %1 is not valid Base64 of UTF-8 text.</source>
        <extracomment>End of a sentence about a search engine definition (&quot;... is not valid: its url ...&quot;); %1: the field&apos;s name (url or parsecode).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kTheDatabaseIsNotOpen">
        <source>Error updating database. The database is not open.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="SEXMLParser.kErrorUpdatingDatabase">
        <source>Error updating database. %1</source>
        <extracomment>Status of the search engine update window; %1: the database&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/SEXMLParser.cpp</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogTitle">
        <source>Update Search Engines</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogMsg">
        <source>Since search engines update their algorithms every so often, you need to download the most up to date search engine scripts. If you don&apos;t update your search engine scripts then checking your rankings for some search engines may stop working.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogDefaultButton">
        <source>Update Search Engines</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogStatusDefaultText">
        <source>Waiting...</source>
        <extracomment>Status of the search engine update window before it starts.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogConnectionError">
        <source>Connection Error: %1</source>
        <extracomment>Status of the search engine update window; %1: the network&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogErrorDownloadingScripts">
        <source>Error downloading scripts: %1</source>
        <extracomment>Status of the search engine update window; %1: the network&apos;s error text.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogErrorUpdatingScripts">
        <source>Error updating search engines: %1</source>
        <extracomment>Status of the search engine update window; %1: why the update failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLSearchEngineScriptsUpdated">
        <source>Your search engine scripts have been updated.

Your search engine scripts have been successfully updated.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLAsWellSearchEngines">
        <source>As well, the following search engines have been added:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogVersionTooOld">
        <source>Your version of Quorvane is too old for the new search engine script format.

Please update to the latest release for Quorvane by using the Check for Update option under the Quorvane Menu in the top left hand corner.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLDialogInvalidDefinition">
        <source>The downloaded search engine scripts were not used because definition %1 (&quot;%2&quot;) is not valid: %3</source>
        <extracomment>Status of the search engine update window; %1: the definition&apos;s number, %2: the search engine&apos;s name, %3: why it is not valid (begins with &quot;its&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLOfferShippedDefinitions">
        <source>The search engine server could not be reached. Use the search engine scripts that came with Quorvane?

They may be older than the ones on the server; you can update again later from the Help menu.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLShippedDefinitionsUsed">
        <source>These search engine scripts came with Quorvane, not from the search engine server.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="XMLUpdaterStrings.kXMLUseShippedDefinitions">
        <source>Use Scripts</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/search/XMLUpdaterStrings.h</extra-Declared>
    </message>
    <message id="WNDGAProgress.kGoogleAnalytics">
        <source>Google Analytics</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/analytics/WNDGAProgress.cpp</extra-Declared>
    </message>
    <message id="WNDGAProgress.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the Google Analytics progress window: stops the import.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/analytics/WNDGAProgress.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kCheckingStatus">
        <source>Checking %1</source>
        <extracomment>Status line of the rank check window; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kCheckLogName">
        <source>Check Log</source>
        <extracomment>Name a screen reader says for the rank check window&apos;s list of what the check did.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kSpeed">
        <source>Speed:</source>
        <extracomment>Label before the rank check&apos;s speed menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kFastest05xPauses">
        <source>Fastest (0.5x pauses)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kFast08xPauses">
        <source>Fast (0.8x pauses)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kNormal">
        <source>Normal</source>
        <extracomment>Item of the rank check&apos;s speed menu: the usual pauses between queries.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kCareful15xPauses">
        <source>Careful (1.5x pauses)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kSlow2xPauses">
        <source>Slow (2x pauses)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kSlowest3xPauses">
        <source>Slowest (3x pauses)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kProgressFormat">
        <source>%v of %m queries</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kUpdateScripts">
        <source>Your search engine scripts must be updated.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kUpdateScriptsExplanation">
        <source>In order to check your search engine rankings, you must update your search engine scripts.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kOther">
        <source>Other</source>
        <extracomment>Heading of the search engines that belong to no country, in the rank check&apos;s engine list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kEstimate">
        <source>Your search will take approximately: %1</source>
        <extracomment>Label of the rank check window; %1: a duration such as &quot;2 minutes&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kTimeLeft">
        <source>Time left: approximately %1</source>
        <extracomment>Label of the rank check window while it checks; %1: a duration such as &quot;2 minutes&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kStop">
        <source>Stop</source>
        <extracomment>Button of the rank check window while it checks: stops the check.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kFinishedWithFailedQueries">
        <source>Finished with %1 failed queries</source>
        <extracomment>Status line of the rank check window; %1: how many queries failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kFinished">
        <source>Finished</source>
        <extracomment>Status line of the rank check window when the check is over.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kGettingVisitorDataFromGoogle">
        <source>Getting visitor data from Google Analytics</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kStopped">
        <source>Stopped</source>
        <extracomment>Status line of the rank check window when the user stopped the check.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="WNDCheckRank.kCheckStarted">
        <source>Checking rankings</source>
        <extracomment>What a screen reader says when a rank check starts.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/check/WNDCheckRank.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kNoDescription">
        <source>No Description</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kCreated">
        <source>Created: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: a date.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kUnknown">
        <source>Unknown</source>
        <extracomment>Stands for a date that is not known, in &quot;Created: Unknown&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDescription">
        <source>Description: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: the domain&apos;s description.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kPageRank">
        <source>PageRank: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: a number (a product&apos;s ranking, keep its name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kAlexaRank">
        <source>Alexa Rank: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: a number (a product&apos;s ranking, keep its name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kTotalLinks">
        <source>Total Links: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: a number of links.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDeliciousTags">
        <source>Delicious Tags: %1</source>
        <extracomment>Line of Namescout&apos;s domain details; %1: a number of bookmark tags (a product&apos;s name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDownloadNamescout">
        <source>Download Namescout</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kAddToNamescout">
        <source>Add to Namescout</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kSampleDescription">
        <source>This is where the website description would go if it was in Namescout.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kNotInstalledMessage">
        <source>Namescout will retrieve important popularity and search engine statistics to help understand why a website ranks high in search engines and display them here.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kSelectResult">
        <source>Select a Search Result</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kNoDetails">
        <source>No Details Available</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDomainDetailsName">
        <source>Domain Details</source>
        <extracomment>Name a screen reader says for the main window&apos;s pane of a domain&apos;s details.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDownloadQuestion">
        <source>Download Tellmoor Namescout and add your domains. Then restart Quorvane to see website details.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kDetailsNotRead">
        <source>The website details could not be read from Namescout&apos;s library; none are shown until the next start.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kNotAdded">
        <source>Your domain could not be added to Tellmoor Namescout.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="CNVNamescoutDetails.kNotAddedExpl">
        <source>You must have version 1.6 of Tellmoor Namescout or later to add your domain automatically. You can add your domain manually.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/CNVNamescoutDetails.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kAddWebsites">
        <source>Add websites</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kDownloadNamescoutEllipsis">
        <source>Download Namescout...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kErrorOpeningNamescoutDatabase">
        <source>Error opening namescout database.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kTheGroupsCouldNotBeRead">
        <source>The groups of the Namescout library could not be read.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kTheDomainsOfCouldNot">
        <source>The domains of &quot;%1&quot; could not be listed.</source>
        <extracomment>Message of the Namescout window; %1: the group&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kListingTheDomains">
        <source>Listing the domains…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kListingTheDomainsSoFar">
        <source>Listing the domains… %1 so far</source>
        <extracomment>Status of the Namescout window; %1: how many domains are listed so far.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kTooManyDomains">
        <source>They hold more than 4 GB of text, more than the list holds, and were not listed.</source>
        <extracomment>Why the Namescout window could not list a group&apos;s domains.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kListingTheGroups">
        <source>Listing the groups…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kNamescout">
        <source>Namescout</source>
        <extracomment>Title of the Namescout window (a product name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kAddAWebsiteFromThe">
        <source>Add a website from the list below</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kGroups">
        <source>Groups</source>
        <extracomment>Heading of the Namescout window&apos;s list of groups.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kDomains">
        <source>Domains</source>
        <extracomment>Heading of the Namescout window&apos;s list of domains.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kAlreadyTrackedWebsite">
        <source>&quot;%1&quot; is already a tracked website.</source>
        <extracomment>Message of the Namescout window; %1: the domain.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kAlreadyTrackedWebsites">
        <source>%1 of these domains are already tracked websites.</source>
        <extracomment>Message of the Namescout window; %1: how many domains (2 or more).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kNotAddedAgain">
        <source>Already tracked, so not added again:
%1</source>
        <extracomment>Explanation of the Namescout window&apos;s message; %1: the domains, one a line.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kNoteNamescoutHasNotBeen">
        <source>Note: Namescout has not been installed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kUseTheMostPowerfulDomain">
        <source>Use The Most Powerful Domain Tracker</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDNamescout.kNamescoutAdvert">
        <source>With Namescout You Can;
1) Keep track of your domains
2) Find niche domains to invest in
3) Get a quick glance at important SEO details included; Incoming links, PageRank, AlexaRank &amp; Social Bookmarks
4) Sync domain expiration dates with iCal</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDNamescout.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kNoKeywordsHaveBeenImported">
        <source>No keywords have been imported into Quorvane</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kYouMustFirstAssignWebsites">
        <source>You must first assign websites from Quorvane in the right column to the websites in Termquarry in the left column. The keywords for the websites in Termquarry will be added to the corresponding website in Quorvane. If a keyword already exists in Quorvane, it will not be imported from Termquarry.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kYouDoNotHaveTellmoor">
        <source>You do not have Tellmoor Termquarry installed on your computer.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kTellmoorTermquarryIsAFree">
        <source>Tellmoor Termquarry is a free application from Tellmoor Software that helps you discover and brainstorm profitable keywords based on your websites. Would you like to learn more and download your free copy?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kTellmoorTermquarryImport">
        <source>Tellmoor Termquarry Import</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kImportYourKeywordsFromTermquarry">
        <source>Import Your Keywords From Termquarry.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kSelectTheTermquarryUrlsThat">
        <source>Select the Termquarry Urls that you would like to import and associate them with a Quorvane URL. Duplicate keywords will not be imported.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the Termquarry window: closes it without importing.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kImport">
        <source>Import...</source>
        <extracomment>Button of the Termquarry window: imports the keywords.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kImportingKeywords">
        <source>Importing keywords…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kListingTheWebsites">
        <source>Listing the websites…</source>
        <extracomment>Shown while the Termquarry window still reads Termquarry&apos;s websites.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kImportingKeywordsOfWebsites">
        <source>Importing keywords: %1 of %2 websites</source>
        <extracomment>Progress of the Termquarry import; %1: websites done, %2: websites in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kTermquarryHeading">
        <source>Termquarry</source>
        <extracomment>Column heading of the Termquarry window: the websites of Termquarry (a product name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kQuorvaneHeading">
        <source>Quorvane</source>
        <extracomment>Column heading of the Termquarry window: the websites of this program (its name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kNoWebsite">
        <source>none</source>
        <extracomment>First item of the Termquarry window&apos;s website menu: import into no website.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsitesListName">
        <source>Termquarry Websites</source>
        <extracomment>Name a screen reader reads for the list of Termquarry&apos;s websites, each beside the website its keywords go to.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kNotEveryWebsiteImported">
        <source>Not every website&apos;s keywords were imported into Quorvane</source>
        <extracomment>Message after a Termquarry import that did not import every website; the explanation lists each website.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteImported">
        <source>“%1”: %2 keywords added, %3 already there.</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address, %2 and %3: numbers of keywords.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteDeletedBefore">
        <source>“%1” was deleted before the import: no keywords were imported into it.</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteDeletedDuring">
        <source>“%1” was deleted or renamed during the import: no keywords were imported into it.</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteRefused">
        <source>“%1” was not imported, none of its keywords were kept: %2 The import stopped there.</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address, %2: why (whole sentences).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteTooMany">
        <source>“%1” was not imported: its Termquarry keywords are too many for this version to import (more than %2).</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address, %2: a number of keywords.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteUnread">
        <source>“%1” was not imported: its keywords could not be read from Termquarry&apos;s file. %2</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address, %2: why (whole sentences).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="WNDTermquarry.kWebsiteNotReached">
        <source>“%1” was not imported: the import stopped before it.</source>
        <extracomment>One website of the Termquarry import&apos;s outcome; %1: its address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/companions/WNDTermquarry.cpp</extra-Declared>
    </message>
    <message id="mCompetitorAnalysis.kAnalysesUnreadable">
        <source>The saved competitor analyses cannot be read.

The stored value is not a list; it is left as it is and no analysis can be saved or deleted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/CompetitorAnalyses.cpp</extra-Declared>
    </message>
    <message id="mCompetitorAnalysis.kDeleteMissingTemplate">
        <source>Error: Tried to delete a non-existent template.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/CompetitorAnalyses.cpp</extra-Declared>
    </message>
    <message id="ListedKeywords.kNoRoomForTheList">
        <source>The temporary folder has no room for the list of its keywords.</source>
        <extracomment>Why a website&apos;s keywords could not all be listed: the file the list keeps them in.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/ListedKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDAdvancedCompare.kAdvancedSettings">
        <source>Advanced Settings</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDAdvancedCompare.cpp</extra-Declared>
    </message>
    <message id="WNDAdvancedCompare.kEnterYourSettingsForYour">
        <source>Enter your settings for your graph...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDAdvancedCompare.cpp</extra-Declared>
    </message>
    <message id="WNDAdvancedCompare.kGraphTitle">
        <source>Graph Title:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDAdvancedCompare.cpp</extra-Declared>
    </message>
    <message id="WNDAdvancedCompare.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the advanced comparison window: closes it without changes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDAdvancedCompare.cpp</extra-Declared>
    </message>
    <message id="WNDAdvancedCompare.kOK">
        <source>OK</source>
        <extracomment>Button of the advanced comparison window: takes the choices.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDAdvancedCompare.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kWebsites">
        <source>Websites</source>
        <extracomment>Heading of the competitor window&apos;s list of websites.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kKeywords">
        <source>Keywords</source>
        <extracomment>Heading of the competitor window&apos;s keyword list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSearchEngines">
        <source>Search Engines</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAuto">
        <source>Auto</source>
        <extracomment>Caption of the competitor chart&apos;s rank menu: the range follows the data.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSelectAnalysis">
        <source>Select Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kDeleteAnalysisName">
        <source>Delete Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSaveAnalysis">
        <source>Save Analysis...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kX">
        <source>X</source>
        <extracomment>Caption of a small button that deletes: a cross, keep it one character.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kMaxRanking">
        <source>Max Ranking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kCustomAnalysis">
        <source>Custom Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kCompetitorAnalysis">
        <source>Competitor Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kShowRank">
        <source>Show Rank:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSearchEngine">
        <source>Search Engine:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAdvanced">
        <source>Advanced...</source>
        <extracomment>Button of the competitor window: opens the advanced comparison.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kCompareHowYourWebsiteHas">
        <source>Compare how your website has performed relative to your competitors. Select your competitor&apos;s websites and the keywords you would like to compare. Save your analysis to add these graphs to an SEO report.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSavingAnAnalysisAllowsYou">
        <source>Saving an analysis allows you to add it to your SEO Reports</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kTitleLabel">
        <source>Title:</source>
        <extracomment>Label of the chart title&apos;s field in the competitor window&apos;s options.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAnalysisNeedsATitle">
        <source>The analysis needs a title.

Type the name under which the analysis is kept in the list.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAnalysisNotSaved">
        <source>The analysis could not be saved.

The list of saved analyses cannot take it.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSavedWithoutDeleted">
        <source>The analysis was saved without %1.

The website was deleted in the meantime; neither it nor its keywords are part of the analysis.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the websites&apos; addresses.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAnalysisNotWritten">
        <source>The analysis “%1” was not saved.</source>
        <extracomment>Message over the reason the preferences file could not be written; %1: the analysis&apos; name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kAnalysisNotDeleted">
        <source>The analysis “%1” was not deleted.</source>
        <extracomment>Message over the reason the preferences file could not be written; %1: the analysis&apos; name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kSaveAgain">
        <source>The window keeps your choices: choose Save Analysis… again once the file can be written.</source>
        <extracomment>Follows the reason a save of the preferences failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kStillListed">
        <source>The analysis is still listed and kept in the file.</source>
        <extracomment>Follows the reason a save of the preferences failed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kKeywordsNotListed">
        <source>The keywords of %1 could not all be listed.

%2</source>
        <extracomment>Message, then the reason after the blank line; %1: a website&apos;s address, %2: why (one sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kStillListing">
        <source>The keywords are still being listed.

Save the analysis once every keyword of the ticked websites is in the list.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kKeywordsComingHeader">
        <source>%1 (listing keywords…)</source>
        <extracomment>A website&apos;s heading in the keyword list while its keywords are read; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kTemplateTitle">
        <source>Template Title</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kEnterADescriptiveTitle">
        <source>Enter a descriptive title to be used for this competitors analysis graph.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kEngineNotFound">
        <source>Error loading template. Could not find search engine.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kConfirmDeleteAnalysis">
        <source>Are you sure you want to delete this custom competitors analysis?

This action can not be undone.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kWebsiteActionsButtonName">
        <source>Website Actions</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCompareGraph.kKeywordActionsButtonName">
        <source>Keyword Actions</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/competitors/WNDCompareGraph.cpp</extra-Declared>
    </message>
    <message id="WNDCrashQuit.kThisProgramMayHaveBecome">
        <source>This program may have become unstable due to the recent malfunction. What would you like to do?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashQuit.cpp</extra-Declared>
    </message>
    <message id="WNDCrashQuit.kChoosingToLeaveTheProgram">
        <source>Choosing to leave the program running may result in data loss, or continued instability.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashQuit.cpp</extra-Declared>
    </message>
    <message id="WNDCrashQuit.kKeepOpen">
        <source>Keep Open</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashQuit.cpp</extra-Declared>
    </message>
    <message id="WNDCrashQuit.kForceQuit">
        <source>Force Quit</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashQuit.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kCrashReporter">
        <source>Crash Reporter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kYourDetails">
        <source>Your Details</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kCrashReport">
        <source>Crash Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kThisApplicationHasEncountered">
        <source>This application has encountered an error in its programming. Please submit a report.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kSubmittingCrashReportsHelpsUs">
        <source>Submitting crash reports helps us locate and fix bugs more effectively than submitting a support request on our website.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kName">
        <source>Name</source>
        <extracomment>Label of the crash reporter&apos;s field for the user&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kEMailAddress">
        <source>E-Mail Address</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kWhatWereYouDoingWhen">
        <source>What were you doing when this error occurred?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kWithoutYourNameEMail">
        <source>Without your name, e-mail address, and steps to reproduce this error we may not be able to resolve it and contact you when it is fixed.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kSendingTheReport">
        <source>Sending the report</source>
        <extracomment>Spoken name of the crash reporter&apos;s busy wheel, which turns while the report is sent.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kDismiss">
        <source>Dismiss</source>
        <extracomment>Button of the crash reporter: closes it without sending.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kSubmitReport">
        <source>Submit Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kYes">
        <source>Yes</source>
        <extracomment>Button of the crash reporter&apos;s question.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDCrashReporter.kNo">
        <source>No</source>
        <extracomment>Button of the crash reporter&apos;s question.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/crash/WNDCrashReporter.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kIsEqualTo">
        <source>Is equal to</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kIsNotEqualTo">
        <source>Is not equal to</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kContains">
        <source>Contains</source>
        <extracomment>Item of a filter condition&apos;s comparison menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kDoesNotContains">
        <source>Does not contain</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kBeginsWith">
        <source>Begins with</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kEndsWith">
        <source>Ends with</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kIsGreaterThan">
        <source>Is greater than</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kIsLessThan">
        <source>Is less than</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kIsInTheNext">
        <source>Is in the next</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kWasInTheLast">
        <source>Was in the last</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kCreateMsg">
        <source>Create a new filter based on the following conditions</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kEditMsg">
        <source>Edit this filter and the conditions it is based on</source>
        <extracomment>Heading of the filter window while a saved filter is edited.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kFollowingCriteriaMsg">
        <source>of the following criteria are met</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kNewFilterName">
        <source>New Filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kNotANumber">
        <source>Please enter a whole number for &quot;%1&quot;.</source>
        <extracomment>Message of the filter window; %1: the column&apos;s heading.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kNotANumberMSG">
        <source>&quot;%1&quot; is not a whole number. Numbers may have a sign and at most 18 digits.</source>
        <extracomment>Explanation of the filter window&apos;s message; %1: the value as typed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kConditionRefused">
        <source>The conditions of this filter cannot be used.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kConditionRefusedMSG">
        <source>They are not conditions this window writes (%1). Please specify the criteria again; the stored conditions are not used.</source>
        <extracomment>Explanation of the filter window&apos;s message; %1: why the stored conditions cannot be read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kAvailableColumns">
        <source>Available Columns</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kColumnsToShow">
        <source>Columns To Show</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kFilterWindow">
        <source>Filter Window</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kFilterName">
        <source>Filter Name:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kConditionValueName">
        <source>Value</source>
        <extracomment>Name a screen reader reads for the field of a filter&apos;s condition that the value is typed in.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kAddConditionName">
        <source>Add Condition</source>
        <extracomment>Name a screen reader reads for a filter condition&apos;s &quot;+&quot; button.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kRemoveConditionName">
        <source>Remove Condition</source>
        <extracomment>Name a screen reader reads for a filter condition&apos;s &quot;-&quot; button.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kGroupBy">
        <source>Group By:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kNoColumns">
        <source>Please add the columns to show using this filter.

Move columns from the &apos;Available Columns&apos; list into the &apos;Columns To Show&apos; list. These columns will be shown in the results list.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="WNDFilterWindow.kNoRule">
        <source>Please specify a rule to apply to the filter.

You need to enter a condition that must be met to filter your content.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/filters/WNDFilterWindow.cpp</extra-Declared>
    </message>
    <message id="ImportProgress.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the keyword import&apos;s progress window: stops the import.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/ImportProgress.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kImportKeywords">
        <source>Import Keywords</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/MainStrings.h</extra-Declared>
    </message>
    <message id="WNDMain.kMaxRanking">
        <source>Max Ranking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/MainStrings.h</extra-Declared>
    </message>
    <message id="StoredIdsUpkeep.kDropNotSaved">
        <source>Your saved analyses and report templates could not be saved without the deleted websites and keywords.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/StoredIdsUpkeep.cpp</extra-Declared>
    </message>
    <message id="StoredIdsUpkeep.kEmptiedInNewDatabase">
        <source>Some saved analyses and report templates name nothing in the new database.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/StoredIdsUpkeep.cpp</extra-Declared>
    </message>
    <message id="StoredIdsUpkeep.kEmptiedInNewDatabaseExpl">
        <source>The new database holds none of the websites and keywords they named. Choose their websites and keywords again, or delete them.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/StoredIdsUpkeep.cpp</extra-Declared>
    </message>
    <message id="StoredIdsUpkeep.kEmptiedAnalyses">
        <source>These analyses now name no website or keyword: %1.</source>
        <extracomment>A paragraph of a message at start-up; %1: the analyses&apos; names, each in quotes, separated by commas.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/StoredIdsUpkeep.cpp</extra-Declared>
    </message>
    <message id="StoredIdsUpkeep.kEmptiedTemplates">
        <source>These report templates now name no website or keyword: %1.</source>
        <extracomment>A paragraph of a message at start-up; %1: the templates&apos; names, each in quotes, separated by commas.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/StoredIdsUpkeep.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kImportingKeywords">
        <source>Importing keywords</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kCloseImportName">
        <source>Close</source>
        <extracomment>Name a screen reader says for the import window&apos;s close box.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kImport">
        <source>Import</source>
        <extracomment>Button of the keyword import window: imports the keywords.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kImportingCount" numerus="yes">
        <source>Importing %n keyword(s)</source>
        <extracomment>Label of the keyword import window; %n: how many keywords.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kReadingTheKeywordList">
        <source>Reading the keyword list</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kReadingTheKeywordListPercent">
        <source>Reading the keyword list: %1%</source>
        <extracomment>Progress of the keyword import; %1: a percentage (the % after it is the sign).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kListNotOpened">
        <source>The keyword list could not be opened.

%1</source>
        <extracomment>Message, then its explanation after the blank line; %1: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kListNotRead">
        <source>The keyword list could not be read.

%1</source>
        <extracomment>Message, then its explanation after the blank line; %1: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kListTooLarge">
        <source>The keyword list is too large to be read (over 4 GB).</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kKeywordsAdded" numerus="yes">
        <source>%n keyword(s) added to the website.</source>
        <extracomment>Message after a keyword import; %n: how many keywords were added.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kKeywordsAddedSomeKnown" numerus="yes">
        <source>%n keyword(s) added to the website; %1 of the chosen keywords were there already.</source>
        <extracomment>Message after a keyword import; %n: how many keywords were added, %1: how many were there already.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kListCorrected">
        <source>Some lines of the keyword list were not taken as they stand.</source>
        <extracomment>Message after reading a keyword list that had to be changed; the lines below it say how.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kLinesRefusedNotUtf8" numerus="yes">
        <source>%n line(s) held bytes that are not UTF-8 text and were left out: correct them in the file and import it again.</source>
        <extracomment>Line of the message after reading a keyword list; %n: how many lines were left out.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDImportKeywords.kLinesRepairedControls" numerus="yes">
        <source>%n line(s) held tabs or other control characters inside a keyword: each run of them became one blank.</source>
        <extracomment>Line of the message after reading a keyword list; %n: how many lines were changed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDImportKeywords.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kImportingKeywordsOf">
        <source>Importing keywords: %1 of %2</source>
        <extracomment>Progress of a keyword import; %1: keywords done, %2: keywords in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kImportingKeywords0Of">
        <source>Importing keywords: 0 of %1</source>
        <extracomment>Progress of a keyword import as it starts; %1: keywords in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kStoringKeywordsOf">
        <source>Storing keywords: %1 of %2</source>
        <extracomment>Progress of a keyword import; %1: keywords stored, %2: keywords in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kDeleteWebsite">
        <source>Delete Website</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kDeletingTheWebsite">
        <source>Deleting the website and its results…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kDeletingTheWebsiteOf">
        <source>Deleting the website and its results: %1 of %2</source>
        <extracomment>Progress while a website is deleted; %1: the parts done, %2: the parts in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kSortingTheKeywordsList">
        <source>Sorting the keywords list</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kListingKeywords">
        <source>Listing keywords: %1</source>
        <extracomment>Progress of the main window&apos;s keyword list; %1: keywords listed so far.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kTitle">
        <source>Quorvane</source>
        <extracomment>Title of the main window: the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kNewWebSite">
        <source>New Web Site</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kCompetitorsAnalysis">
        <source>Competitors Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kReports">
        <source>Reports</source>
        <extracomment>Toolbar button of the main window: opens the reports window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kHistory">
        <source>History</source>
        <extracomment>Toolbar button of the main window: shows the history of checks.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kEdit">
        <source>Edit</source>
        <extracomment>Button of the main window: edits the chosen filter.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kX">
        <source>X</source>
        <extracomment>Caption of a small button that deletes the chosen filter: a cross, keep it one character.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kMaxResults">
        <source>Max Results</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywords">
        <source>Keywords</source>
        <extracomment>Heading and screen reader name of the main window&apos;s keyword list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kVisitors">
        <source>Visitors</source>
        <extracomment>Column heading of the main window&apos;s keyword list: visits from Google Analytics.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kWebSitesListName">
        <source>Web Sites</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kAddKeywordButtonName">
        <source>Add Keyword</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywordActionsButtonName">
        <source>Keyword Actions</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kDeleteKeywordButtonName">
        <source>Delete Keyword</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kResultsListName">
        <source>Results</source>
        <extracomment>Name a screen reader says for the main window&apos;s results list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kRankingGraphName">
        <source>Ranking Graph</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kDeleteFilterName">
        <source>Delete Filter</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kTextFiles">
        <source>Text files (*.txt *.csv *.tab)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kAllFiles">
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kCantEditKeywordsURLSDuringScan">
        <source>You can not change keywords or URLs while your website is being checked.

You must wait until the rank check has completed or cancel the rank check.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kConfirmDeleteKeyword">
        <source>Are you sure you want to delete the keyword &quot;%1&quot;?

You will lose all past ranking data for this keyword. This action can not be undone.</source>
        <extracomment>Question before a keyword is deleted, then its explanation after the blank line; %1: the keyword.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kConfirmDeleteKeywords" numerus="yes">
        <source>Are you sure you want to delete these %n keywords?

%1

You will lose all past ranking data for these keywords. This action can not be undone.</source>
        <extracomment>Question before several keywords are deleted, then the keywords one a line, then the explanation; %n: how many, %1: the keywords&apos; lines.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kMoreKeywords" numerus="yes">
        <source>and %n more</source>
        <extracomment>Last line of a cut-short list of keywords to delete; %n: how many more are not listed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywordsNotDeletedListChanged">
        <source>No keyword was deleted.

The keywords list changed while the question was open. Select the keywords again and delete them.</source>
        <extracomment>Message, then its explanation after the blank line.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kConfirmDeleteWebsiteNamed">
        <source>Are you sure you want to delete the website %1?

You will lose all past rank data for this website. This action can not be undone.</source>
        <extracomment>Question before a website is deleted, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kWebsiteNotDeletedListChanged">
        <source>No website was deleted.

The websites list changed while the question was open. Select the website again and delete it.</source>
        <extracomment>Message, then its explanation after the blank line.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kWebsiteNotDeletedGone">
        <source>The website %1 was not deleted.

It was deleted or changed while the question was open.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kErrorDeletingKeywords">
        <source>error deleting keywords</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywordNotAddedWebsiteGone">
        <source>The keyword &quot;%1&quot; was not added.

The website %2 was deleted while it was typed.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the keyword, %2: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywordNotRenamedGone">
        <source>The keyword &quot;%1&quot; was not renamed.

It was deleted while it was edited.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the keyword as it was.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kKeywordsNotImportedWebsiteGone">
        <source>The keywords were not imported.

The website %1 was deleted or changed during the import.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMain.cpp</extra-Declared>
    </message>
    <message id="WNDMain.kExportTableAsXML">
        <source>Export Table As XML</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/main/WNDMainExport.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kPreferencesNotSaved">
        <source>The preferences you set could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kDefaultColor">
        <source>Default Color</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kSelectColor">
        <source>Select Color...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kColorSwatch">
        <source>Color %1, %2</source>
        <extracomment>What a screen reader says for a colour swatch of the list; %1: its place, %2: the colour as #RRGGBB.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kURL">
        <source>URL</source>
        <extracomment>Column heading of the preferences&apos; list of websites: their addresses.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAccount">
        <source>Account</source>
        <extracomment>Column heading of the preferences&apos; list of websites: their Google Analytics account.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kRankCheck">
        <source>Rank Check</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.k7Days">
        <source>7 days</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.k30Days">
        <source>30 Days</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.k90Days">
        <source>90 days</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.k180Days">
        <source>180 days</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.k365Days">
        <source>365 Days</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kSelectColor2">
        <source>Select color</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kTheFollowingOptionsWillTake">
        <source>The following options will take effect on your next rank check. Previous checks will be unaffected by these settings.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kPagesBelowTheAddressOf">
        <source>Pages below the address of a website still count as a match: its index and main pages (index.html, main.html and the same names ending in .php, .shtml or .htm) are treated as the website&apos;s own address.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCheckUpTo">
        <source>Check up to:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kResultsAndKeepTheTop">
        <source>results and keep the top</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kResults">
        <source>results</source>
        <extracomment>Label after a number in the preferences: how many search results to read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kChecking100ResultsAtA">
        <source>Checking 100 results at a time is less precise and may produce results that are 1-4 rankings off. However, this will significantly speed up your rank checks.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kMaxConnections">
        <source>Max Connections:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kDelayBetweenKeywordLookupsSeconds">
        <source>Delay between keyword lookups (seconds):</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kQuorvaneWillWaitARandom">
        <source>Quorvane will wait a random number of seconds up to the number of seconds specified above. Setting this to a higher number will make rank checks take longer but can avoid the possibility of search engines recognizing it as an automated system.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kDelayBetweenWebsiteLookupsSeconds">
        <source>Delay between website lookups (seconds):</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kSetThisAmountToA">
        <source>Set this amount to a higher value than the keyword connection delay. It only effects checking multiple URLs at a time.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kMinDelay">
        <source>Min Delay:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kMaxDelay">
        <source>Max Delay:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kRandomDelayAfterXKeyword">
        <source>Random delay after X keyword lookups (seconds):</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kWait">
        <source>Wait</source>
        <extracomment>Label before a number in the preferences: &quot;Wait&quot; [n] seconds &quot;after&quot; [n] queries.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAfter">
        <source>after</source>
        <extracomment>Label between two numbers in the preferences: &quot;Wait&quot; [n] seconds &quot;after&quot; [n] queries.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kKeywordLookups">
        <source>keyword lookups.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kTimeoutConnectionsAfterSeconds">
        <source>Timeout connections after (seconds):</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kSpecifyTheDefaultColorsUsed">
        <source>Specify the default colors used by the Graphing features. You can add as many colors as needed. Double click a color to change it.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kTheFollowingDetailsAreUsed">
        <source>The following details are used when creating customized reports.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCompanyDetails">
        <source>Company Details:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kDefaultLogo">
        <source>Default Logo:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kProvideADefaultReportLogo">
        <source>Provide a default report logo here.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kEnterYourGoogleAccountDetails">
        <source>Enter your Google account details below. They are kept completely confidential and are used to get your website visitor data for your keywords when checking your website&apos;s rankings.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kUsername">
        <source>Username:</source>
        <extracomment>Label of the Google Analytics user name field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kPassword">
        <source>Password:</source>
        <extracomment>Label of the Google Analytics password field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kStatus">
        <source>Status</source>
        <extracomment>Status of the Google Analytics sign-in before it starts.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kGetVisitorDataBasedOn">
        <source>Get visitor data based on the last:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kTreatURLsWithWWWAnd">
        <source>Treat URLs with WWW and without WWW the same</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kShowExactMatchesOnly">
        <source>Show exact matches only</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kOnlyShowTopRankingWebsite">
        <source>Only show top ranking website in the graph</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kInGraphViewOnlyThe">
        <source>In graph view only the top ranking address of the selected website is shown for each keyword.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCheckForUpdateOnOpen">
        <source>Check for update on open</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCheck100ResultsAtA">
        <source>Check 100 results at a time in Google (NOT VISIBLE)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kChoose">
        <source>Choose...</source>
        <extracomment>Button of the preferences: chooses a file.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kLogOut">
        <source>Log out</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAuthenticate">
        <source>Authenticate</source>
        <extracomment>Button of the preferences: signs in to Google Analytics.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCancelled">
        <source>Cancelled</source>
        <extracomment>Status of the Google Analytics sign-in when the user cancelled it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kConnecting">
        <source>Connecting...</source>
        <extracomment>Status of the Google Analytics sign-in while it connects.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kGettingProfiles">
        <source>Getting Profiles...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAuthenticationError">
        <source>Authentication Error</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kConnectionError">
        <source>Connection Error</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kProfilesRetrieved">
        <source>Profiles Retrieved</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kNoProfiles">
        <source>No Profiles</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kEnterGoogleLogin">
        <source>Enter Google Login</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAnalyticsSignInFailed">
        <source>Could not authenticate your Google Analytics account

Please make sure you are entering your account details correctly in the fields provided.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAnalyticsProfilesFailed">
        <source>Could not get your Google Analytics profiles

%1</source>
        <extracomment>Message, then its explanation after the blank line; %1: why the profiles could not be fetched.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kNoAnalyticsProfiles">
        <source>No profiles have been added to this Google Account.

Add your websites to your Google Analytics account so Quorvane can get visitor data for your website.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kNoProfile">
        <source>No Profile</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kNoProfileHint">
        <source>no profile</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kProfilesNotStored">
        <source>The Google Analytics profile chosen for %1 was not stored.

The website was deleted in the meantime; no other website gets its profile.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the websites&apos; addresses.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kNoLogo">
        <source>No Logo</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kAnalyticsAnswerUnreadable">
        <source>The answer of Google Analytics could not be read: %1</source>
        <extracomment>Message of the preferences; %1: why the answer could not be read.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kGeneralPage">
        <source>General</source>
        <extracomment>Toolbar button and page of the preferences window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kConnectionsPage">
        <source>Connections</source>
        <extracomment>Toolbar button and page of the preferences window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kColorsPage">
        <source>Colors</source>
        <extracomment>Toolbar button and page of the preferences window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kCompanyDetailsPage">
        <source>Company Details</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="WNDPreferences.kGoogleAnalyticsPage">
        <source>Google Analytics</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/prefs/WNDPreferences.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kProgress">
        <source>Progress</source>
        <extracomment>Title of the upload window&apos;s progress sheet.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kAbort">
        <source>Abort</source>
        <extracomment>Button of the upload window&apos;s progress sheet: stops the transfer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kError">
        <source>Error</source>
        <extracomment>Title of the upload window&apos;s error sheet.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kOK">
        <source>OK</source>
        <extracomment>Button of the upload window&apos;s error sheet: closes it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kTransferred">
        <source>%1 transferred</source>
        <extracomment>Progress of a transfer of unknown size; %1: a size such as &quot;12K&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="BrowserSheets.kTransferredOf">
        <source>%1 of %2</source>
        <extracomment>Progress of a transfer; %1: the size done, %2: the whole size (such as &quot;12K&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/BrowserSheets.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kUpOneLevel">
        <source>Up One Level</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kRootDirectory">
        <source>Root Directory</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kSelect">
        <source>Select</source>
        <extracomment>Button of the server browser: chooses the folder.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kFilename">
        <source>Filename</source>
        <extracomment>Column heading of the server browser&apos;s file list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kModified">
        <source>Modified</source>
        <extracomment>Column heading of the server browser&apos;s file list: the date of the last change.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kLoginFailure">
        <source>Login Failure</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kProtocolError">
        <source>Protocol Error</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kConnectionClosed">
        <source>Connection closed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kConnectionLost">
        <source>Connection Lost</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kServerTimeout">
        <source>The server exceeded the %1 second timeout.</source>
        <extracomment>Explanation of the server browser&apos;s error; %1: a number of seconds.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kTCPError">
        <source>A TCP Error %1 was encountered.</source>
        <extracomment>Explanation of the server browser&apos;s error; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kNoConnection">
        <source>The server closed the connection. Close this window and browse again to connect anew.</source>
        <extracomment>Explanation of the server browser&apos;s error when a folder is asked for after the server closed the connection.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kServerTitle">
        <source>ftp.example.com/</source>
        <extracomment>Title of the server browser before it connects: an example server address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="SessionWin.kSelectTheDirectoryContainingYour">
        <source>Select the directory containing your website files...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/SessionWin.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kFTPAccounts2">
        <source>FTP Accounts</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kAccountsNotSaved">
        <source>Your FTP accounts could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kSecureFTP">
        <source>Secure FTP</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kNewAccount">
        <source>New Account</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kFTPAccounts">
        <source>FTP Accounts</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kStatus">
        <source>Status:</source>
        <extracomment>Label before the upload window&apos;s status line.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kServer">
        <source>Server:</source>
        <extracomment>Label of the upload window&apos;s server field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kFtp">
        <source>ftp://</source>
        <extracomment>Label before the server field: the address&apos;s scheme, keep it as it is.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kUsername">
        <source>Username:</source>
        <extracomment>Label of the upload window&apos;s user name field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kPassword">
        <source>Password:</source>
        <extracomment>Label of the upload window&apos;s password field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kDirectory">
        <source>Directory:</source>
        <extracomment>Label of the upload window&apos;s folder field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kEnterTheNameOfThe">
        <source>Enter the name of the main directory where all of your website files are placed in. Typically this will be public_html/</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kFileName">
        <source>File Name:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the upload window: closes it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kUpload">
        <source>Upload</source>
        <extracomment>Button of the upload window: sends the report.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kStop">
        <source>Stop</source>
        <extracomment>Button of the upload window while it sends: stops.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kUploadingSizeOf">
        <source>Uploading %1 of %2</source>
        <extracomment>Status of the upload window; %1: the size sent, %2: the whole size (such as &quot;12 K&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kReportUploaded">
        <source>The report was uploaded.

%1 is now on the server %2.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the report&apos;s path on the server, %2: the server.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="WNDFTPUpload.kBadServerAddress">
        <source>“%1” is not a server address. Write a host name or address, followed by “:” and a port from 1 to 65535 when the server does not use port 21.</source>
        <extracomment>Status of the upload window; %1: the server address as typed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/publish/WNDFTPUpload.cpp</extra-Declared>
    </message>
    <message id="PdfPages.kPreview">
        <source>The report preview</source>
        <extracomment>What is lost when the PDF module cannot be loaded.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/PdfPages.cpp</extra-Declared>
    </message>
    <message id="ReportPrinter.kPrinting">
        <source>Printing</source>
        <extracomment>What is lost when the printing module cannot be loaded.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/ReportPrinter.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kAddTextSection">
        <source>Add Text Section</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDReports.kAddCompetitorAnalysisGraph">
        <source>Add Competitor Analysis Graph</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDReports.kDeletedKeywords" numerus="yes">
        <source>%n deleted keyword(s)</source>
        <extracomment>One of the keywords listed in a message; %n: how many deleted keywords.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDReports.kDeletedWebsites" numerus="yes">
        <source>%n deleted website(s)</source>
        <extracomment>One of the websites listed in a message; %n: how many deleted websites.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/reports/ReportsStrings.h</extra-Declared>
    </message>
    <message id="WNDAddressBook.kcard">
        <source>card</source>
        <extracomment>Word after a count of one in the address book (&quot;1 card&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kcards">
        <source>cards</source>
        <extracomment>Word after a count in the address book (&quot;3 cards&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kNoCardsFolder">
        <source>No cards yet. Addresses lists the vCard files (.vcf) of this folder:
%1</source>
        <extracomment>Shown in place of the cards while the address book holds none; %1: the folder it reads.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kAddresses">
        <source>Addresses</source>
        <extracomment>Title of the address book window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kSelectAContactFromThe">
        <source>Select a contact from the list below</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kTheAddressBookCouldNot">
        <source>The address book could not be read.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kSearchContactsName">
        <source>Search Contacts</source>
        <extracomment>Name a screen reader says for the address book&apos;s search field, which shows only a magnifier.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kGroups">
        <source>Groups</source>
        <extracomment>Heading of the address book&apos;s list of groups.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kName">
        <source>Name</source>
        <extracomment>Column heading of the address book&apos;s list of people.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kCompany">
        <source>Company</source>
        <extracomment>Column heading of the address book&apos;s list of people.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAddressBook.kAll">
        <source>All</source>
        <extracomment>First row of the address book&apos;s groups: every card.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAddressBook.cpp</extra-Declared>
    </message>
    <message id="WNDAskReportName.kReportName">
        <source>Report Name</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAskReportName.cpp</extra-Declared>
    </message>
    <message id="WNDAskReportName.kEnterTheNameOfYour">
        <source>Enter the name of your new report template below.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDAskReportName.cpp</extra-Declared>
    </message>
    <message id="WNDColumnWidths.kCustomColumnWidths">
        <source>Custom Column Widths</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDColumnWidths.cpp</extra-Declared>
    </message>
    <message id="WNDColumnWidths.kSetCustomColumnWidthsHere">
        <source>Set custom column widths here for the selected filter. Set a column width to 0 to have Quorvane automatically set its width.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDColumnWidths.cpp</extra-Declared>
    </message>
    <message id="WNDColumnWidths.kColumn">
        <source>Column</source>
        <extracomment>Column heading of the column widths window: the report column&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDColumnWidths.cpp</extra-Declared>
    </message>
    <message id="WNDColumnWidths.kWidth">
        <source>Width</source>
        <extracomment>Column heading of the column widths window: the report column&apos;s width.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDColumnWidths.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kFont">
        <source>Font</source>
        <extracomment>Menu button of the report text editor: chooses the font.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kEditTextForTitle">
        <source>Edit Description For: &quot;%1&quot;</source>
        <extracomment>Title of the report text editor; %1: the section&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kSize">
        <source>Size</source>
        <extracomment>Menu button of the report text editor: chooses the text size.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kApply">
        <source>Apply</source>
        <extracomment>Toolbar button of the report text editor: takes the text into the report.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kColor">
        <source>Color</source>
        <extracomment>Menu button of the report text editor: chooses the text colour.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kSelectATextColor">
        <source>Select a text color</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kSectionText">
        <source>Section Text[*]</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kTextArea">
        <source>Section text</source>
        <extracomment>What a screen reader calls the report text editor&apos;s text area before it has a text to edit.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kHeaderArea">
        <source>Header text</source>
        <extracomment>What a screen reader calls the report text editor&apos;s text area while it edits the report&apos;s header.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kFooterArea">
        <source>Footer text</source>
        <extracomment>What a screen reader calls the report text editor&apos;s text area while it edits the report&apos;s footer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kDescriptionArea">
        <source>Description of &quot;%1&quot;</source>
        <extracomment>What a screen reader calls the report text editor&apos;s text area while it edits a section&apos;s description; %1: the section&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kDiscardChanges">
        <source>Are you sure you want to discard your changes?

You will lose any modifications that you have made.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportEditor.kMixedStyles">
        <source>Keep this description in one style?

A section description is printed in one font, size and colour. The other fonts, sizes, colours and bold, italic or underlined parts of this text will not be kept.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportEditor.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kAdjustTheAppearanceSettingsFor">
        <source>Adjust the appearance settings for your report template below. You can customize the header text color and the table colors as well as create a customized title page using your companies branding.

You can edit your default company details in the Preferencs.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kAppearanceNotSaved">
        <source>The report appearance could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kHeaderTextColor">
        <source>Header Text Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kTableHeaderColor">
        <source>Table Header Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kTableHeaderTextColor">
        <source>Table Header Text Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kTableSubHeaderColor">
        <source>Table Sub Header Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kSubHeaderTextColor">
        <source>Sub Header Text Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kOddRowColor">
        <source>Odd Row Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kEvenRowColor">
        <source>Even Row Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kRowTextColor">
        <source>Row Text Color:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kReportTitle">
        <source>Report Title:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kIfYouDeleteYourOriginal">
        <source>If you delete your original logo file it can no longer be used in future reports.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kReportRecipient">
        <source>Report Recipient:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kSelectALogoToAdd">
        <source>Select a logo to add to your reports</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kReportAppearance">
        <source>Report Appearance</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kSelectLogo">
        <source>Select Logo...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kEditCompanyDetails">
        <source>Edit Company Details...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kAddressesButton">
        <source>Addresses...</source>
        <extracomment>Button beside &quot;Report Recipient:&quot;; opens the &quot;Addresses&quot; window (the address book).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReportOptions.kCanNotOpenImageFile">
        <source>Can not open image file

The selected file could not be opened. It may not be in the right format. Please select a JPEG or PNG file.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportOptions.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportVariables">
        <source>Report Variables</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kAppearance">
        <source>Appearance</source>
        <extracomment>Toolbar button of the reports window: the report&apos;s look.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kSectionActionsName">
        <source>Section Actions</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kPrintReport">
        <source>Print Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kPublishReport">
        <source>Publish Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kExportReport">
        <source>Export Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kFilters">
        <source>Filters</source>
        <extracomment>Column heading of the reports window&apos;s list of sections.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDateChecked">
        <source>Date Checked</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kAddHeader">
        <source>Add Header</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kAddFooter">
        <source>Add Footer</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kEdit">
        <source>Edit...</source>
        <extracomment>Button of the reports window: edits the header or the footer.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kShowAllResults">
        <source>Show All Results</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kShowAllResultsTip">
        <source>Whether or not to show all search results or just results for the selected website.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kKeywords">
        <source>Keywords</source>
        <extracomment>Column heading of the reports window&apos;s keyword list.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kTable">
        <source>Table</source>
        <extracomment>Button of the reports window: shows a section as a table.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kGraph">
        <source>Graph</source>
        <extracomment>Button of the reports window: shows a section as a graph.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kCreateReport">
        <source>Create Report[*]</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kTemplates">
        <source>Templates:</source>
        <extracomment>Label before the reports window&apos;s templates menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kGraphOptions">
        <source>Graph options:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kCreateReportPrefix">
        <source>Create Report: %1</source>
        <extracomment>Title of the reports window; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportWebsiteDeleted">
        <source>The website %1 was deleted.

Its report window closes; nothing more is written for it.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportWebsiteGone">
        <source>%1

The website of this report was deleted in the meantime; nothing was written for it.</source>
        <extracomment>Message, then its explanation after the blank line; %1: what was not done, a sentence.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportChecksGone">
        <source>The last check of %1 was removed.

A report needs a check: its report window closes.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kSectionsOnRemovedCheck">
        <source>A check this report showed was removed.

These sections now report on the newest check, of %1: %2.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the newest check&apos;s date, %2: the sections&apos; names.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDontSave">
        <source>Don’t Save</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kSaveTemplateBeforeClosing">
        <source>Do you want to save changes to this report template before closing?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kSaveTemplateExplanation">
        <source>If you don&apos;t save your report template, your changes will be lost the next time you create a report.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReports.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kCantFindFile">
        <source>can&apos;t find file</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kExportName">
        <source>Website Rank Report.pdf</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kPDFFiles">
        <source>PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kCouldNotPrint">
        <source>The report could not be printed: %1</source>
        <extracomment>Message of the reports window; %1: why the report could not be printed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportNotExported">
        <source>The report was not exported.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportNotPrinted">
        <source>The report was not printed.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kReportNotPublished">
        <source>The report was not published.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsOutput.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kSelectAnalysis">
        <source>Select Competitor Analysis</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsSections.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kGraphLeftOut">
        <source>The graph of the analysis “%1” leaves out what the database no longer holds: %2.</source>
        <extracomment>Message of the reports window; %1: the analysis&apos;s name, %2: what went, e.g. &quot;1 deleted website&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsSections.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kAnalysisGone">
        <source>No graph was added for the analysis “%1”.

It has no website left to compare: none of the websites it names is in the database any more.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the analysis&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsSections.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kKeywordsNotOfThisWebsite">
        <source>The graphs of the template “%1” leave out keywords this website does not have: %2.</source>
        <extracomment>Message of the reports window; %1: the template&apos;s name, %2: the keywords, separated by commas.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsTemplates.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kTemplateLeftOut">
        <source>The template “%1” was saved without what the database no longer holds: %2.</source>
        <extracomment>Message of the reports window; %1: the template&apos;s name, %2: what went, e.g. &quot;1 deleted website&quot;.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsTemplates.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kTemplateNotSaved">
        <source>The report template “%1” could not be saved.</source>
        <extracomment>Message of the reports window; %1: the template&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsTemplates.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kRenameNotSaved">
        <source>The report template’s new name “%1” could not be saved.</source>
        <extracomment>Message of the reports window; %1: the template&apos;s new name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsTemplates.cpp</extra-Declared>
    </message>
    <message id="WNDReports.kDeleteNotSaved">
        <source>The deletion of the report template “%1” could not be saved.</source>
        <extracomment>Message of the reports window; %1: the template&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDReportsTemplates.cpp</extra-Declared>
    </message>
    <message id="WNDVariables.kVariables">
        <source>Variables</source>
        <extracomment>Title of the report variables window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDVariables.cpp</extra-Declared>
    </message>
    <message id="WNDVariables.kVariablesNotSaved">
        <source>The report variables could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDVariables.cpp</extra-Declared>
    </message>
    <message id="WNDVariables.kAddCustomVariables">
        <source>Add custom variables that will be automatically replaced in all your reports.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDVariables.cpp</extra-Declared>
    </message>
    <message id="WNDVariables.kClientHeader">
        <source>Client</source>
        <extracomment>Heading of the report variables about the client.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDVariables.cpp</extra-Declared>
    </message>
    <message id="WNDVariables.kNewVariable">
        <source>New Variable</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/WNDVariables.cpp</extra-Declared>
    </message>
    <message id="cLSTVariables.kBuiltIn">
        <source>Built In</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/cLSTVariables.cpp</extra-Declared>
    </message>
    <message id="cLSTVariables.kCustom">
        <source>Custom</source>
        <extracomment>Heading of the report variables the user made.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/cLSTVariables.cpp</extra-Declared>
    </message>
    <message id="cPDFViewers.kFailedToOpenPDFFile">
        <source>Failed to open PDF file!</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/cPDFViewers.cpp</extra-Declared>
    </message>
    <message id="cPDFViewers.kPreparingTheReport">
        <source>Preparing the report…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/cPDFViewers.cpp</extra-Declared>
    </message>
    <message id="cPDFViewers.kReportPreviewName">
        <source>Report Preview</source>
        <extracomment>Name a screen reader says for the report window&apos;s preview of the report.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/reports/cPDFViewers.cpp</extra-Declared>
    </message>
    <message id="ResultsPainting.kNotAvailable">
        <source>N/A</source>
        <extracomment>Shown in a results cell that has no value (&quot;not available&quot;); keep it short.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPainting.cpp</extra-Declared>
    </message>
    <message id="ResultsPainting.kOwnWebsiteRow">
        <source>Your website</source>
        <extracomment>What a screen reader adds to a result row of the user&apos;s own website (drawn bold).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPainting.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kExportTableAsCSV">
        <source>Export Table As CSV</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kTableNotExported">
        <source>The table was not exported.

Its website %1 was deleted in the meantime; nothing was written.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kTheResultsCannotBeRead">
        <source>The results cannot be read.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kTheFilterCannotBeUsed">
        <source>The filter &quot;%1&quot; cannot be used.</source>
        <extracomment>Message of the main window; %1: the filter&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kEditTheFilterAgain">
        <source>%1 Edit the filter to make its criteria again.</source>
        <extracomment>Explanation of the main window&apos;s message; %1: why the filter cannot be used (a sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kExportTableAsTabDelimited">
        <source>Export Table As Tab Delimited</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kFilterNotSaved">
        <source>The filter &quot;%1&quot; could not be saved.</source>
        <extracomment>Message; %1: the saved filter&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kFiltersNotSaved">
        <source>Your saved filters could not be saved.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kFilterDeleteNotSaved">
        <source>The deletion of the filter &quot;%1&quot; could not be saved.</source>
        <extracomment>Message; %1: the saved filter&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kShow">
        <source>Show:</source>
        <extracomment>Label before the results&apos; view buttons: &quot;Show:&quot; Ranking, Table, Graph.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kRanking">
        <source>Ranking</source>
        <extracomment>Button of the results pane: shows the ranking.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kSearchResults">
        <source>Search Results</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kTable">
        <source>Table</source>
        <extracomment>Button of the results pane: shows the results as a table.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsPane.kGraph">
        <source>Graph</source>
        <extracomment>Button of the results pane: shows the results as a graph.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsPane.cpp</extra-Declared>
    </message>
    <message id="ResultsTable.kSorting">
        <source>Sorting…</source>
        <extracomment>Drawn in the results table while the rows of a sorted column are sorted, before the first comes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/results/ResultsTable.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kCaptchaTitle">
        <source>Search Engine Verification</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kCaptchaMsg">
        <source>The search engine wants to make sure that a person is asking. Type the characters you see in the picture and press Send; the rank check then goes on.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kSend">
        <source>Send</source>
        <extracomment>Button of the window that asks for the letters of a search engine&apos;s picture (CAPTCHA): sends them.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kCodeName">
        <source>Characters in the picture</source>
        <extracomment>Name a screen reader reads for the field the characters of the search engine&apos;s picture are typed in.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kLoading">
        <source>Loading the picture...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kSending">
        <source>Sending the code...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kWrongCode">
        <source>The code was not accepted. Please type the characters of the new picture.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kNoPicture">
        <source>The picture could not be shown.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="CaptchaStrings.kRequestFailed">
        <source>The search engine could not be reached.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/search/CaptchaWindows.cpp</extra-Declared>
    </message>
    <message id="WNDUpdateSearchEngines.kMore" numerus="yes">
        <source>%n more</source>
        <extracomment>Last line of a cut-short list of search engines; %n: how many more are not listed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/search/WNDUpdateSearchEngines.cpp</extra-Declared>
    </message>
    <message id="WNDCheckNew.kThereIsNoTrashTo">
        <source>There is no Trash to put the old copy in.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDCheckNew.cpp</extra-Declared>
    </message>
    <message id="WNDCheckNew.kOpenProductPage">
        <source>Open Product Page</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDCheckNew.cpp</extra-Declared>
    </message>
    <message id="WNDCheckNew.kCannotUpdateItself">
        <source>This copy of %1 cannot update itself.</source>
        <extracomment>Message of the update window; %1: the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDCheckNew.cpp</extra-Declared>
    </message>
    <message id="WNDCheckNew.kUpdateThroughPackageManager">
        <source>%1

Please update it through your package manager, or download the new version from the product page.</source>
        <extracomment>Explanation of the update message; %1: why the program cannot update itself (a sentence).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDCheckNew.cpp</extra-Declared>
    </message>
    <message id="WNDDownloadUpdate.kThisUpdateDoesNotCome">
        <source>This update does not come as a ZIP archive.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDDownloadUpdate.cpp</extra-Declared>
    </message>
    <message id="WNDDownloadUpdate.kTheUpdateCouldNotBe">
        <source>The update could not be opened: %1</source>
        <extracomment>Question of the update download window; %1: why the update could not be opened.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDDownloadUpdate.cpp</extra-Declared>
    </message>
    <message id="WNDDownloadUpdate.kNoBytesYet">
        <source>0b of 0b</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDDownloadUpdate.cpp</extra-Declared>
    </message>
    <message id="WNDDownloadUpdate.kCannotInstall">
        <source>The application can not be installed, would you like to download the update from our website?</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDDownloadUpdate.cpp</extra-Declared>
    </message>
    <message id="WNDDownloadUpdate.kCannotInstallExplanation">
        <source>You can download the update from our website instead of updating from within the Application. None of your data will be overwritten.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/update/WNDDownloadUpdate.cpp</extra-Declared>
    </message>
    <message id="AboutWindow.kVersion">
        <source>Version %1</source>
        <extracomment>Line of the About window; %1: the version number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/AboutWindow.cpp</extra-Declared>
    </message>
    <message id="AboutWindow.kAboutName">
        <source>About %1</source>
        <extracomment>What a screen reader calls the About box, whose title bar is empty; %1: the application&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/AboutWindow.cpp</extra-Declared>
    </message>
    <message id="AboutWindow.kRightsNotice">
        <source>Copyright © %1 Tellmoor.
All rights reserved.</source>
        <extracomment>Two lines of the About window; %1: the current year.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/AboutWindow.cpp</extra-Declared>
    </message>
    <message id="AboutWinConstants.kAppCredits">
        <source>Built with Qt
https://www.qt.io

Rank database by SQLite
https://www.sqlite.org

Spelling by Hunspell
https://hunspell.github.io</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/AboutWindow.h</extra-Declared>
    </message>
    <message id="DRWHistory.kRemoveSearch">
        <source>Remove Search</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kRemovingTheSearch">
        <source>Removing the search and its results…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kRemovingTheSearchOf">
        <source>Removing the search and its results: %1 of %2</source>
        <extracomment>Progress while a search of the history is removed; %1: the parts done, %2: the parts in all.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kCloseHistoryName">
        <source>Close</source>
        <extracomment>Name a screen reader says for the history drawer&apos;s close box.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kDetails">
        <source>Details</source>
        <extracomment>Button of the history drawer: shows the details of a check.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kList">
        <source>List</source>
        <extracomment>Button of the history drawer: shows the list of checks again.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kRankCheckHistory">
        <source>Rank Check History</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kSearchEngines">
        <source>Search Engines</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kKeywords">
        <source>Keywords</source>
        <extracomment>Label of the history drawer&apos;s keyword count.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kDateIncomplete">
        <source>%1 (%2)</source>
        <extracomment>Row of the history of checks for an incomplete check; %1: the date and time, %2: how much was checked (such as &quot;3 of 7&quot;).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kCantRemoveDuringCheck">
        <source>A search can not be removed while the rankings are being checked.

Remove it once the check has finished.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kConfirmRemoveSearchNamed">
        <source>Are you sure you want to delete the search of %1 for %2?

The data for this search will be lost. This action can not be undone.</source>
        <extracomment>Question before a search is removed, then its explanation after the blank line; %1: the search&apos;s date and time as listed, %2: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kSearchNotRemovedListChanged">
        <source>The search was not removed.

The list of searches changed while the question was open. Select the search again and remove it.</source>
        <extracomment>Message, then its explanation after the blank line.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="DRWHistory.kSearchNotRemovedGone">
        <source>The search was not removed.

The website %1 is no longer the one listed; the list shows the searches of the website chosen now.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/DRWHistory.cpp</extra-Declared>
    </message>
    <message id="WNDAskWindow.kAsk">
        <source>Ask</source>
        <extracomment>Title of the window that asks for named values.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDAskWindow.cpp</extra-Declared>
    </message>
    <message id="WNDLegend.kNoResultsFound">
        <source>No results found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDLegend.cpp</extra-Declared>
    </message>
    <message id="WNDLegend.kCloseLegendName">
        <source>Close</source>
        <extracomment>Name a screen reader says for the legend&apos;s close box.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDLegend.cpp</extra-Declared>
    </message>
    <message id="WNDLegend.kLegend">
        <source>Legend</source>
        <extracomment>Title of the chart legend window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDLegend.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kRemoveTheStoredResultsOf">
        <source>Remove the stored results of other sites below the top %1 for all websites?</source>
        <extracomment>Question of the optimize window; %1: a number of results.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kRemoveTheStoredResultsOf2">
        <source>Remove the stored results of other sites below the top %1 for %2?</source>
        <extracomment>Question of the optimize window; %1: a number of results, %2: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kRemovingOldResults">
        <source>Removing old results…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOptimizeDatabase">
        <source>Optimize Database</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOptimizeYourDatabaseByRemoving">
        <source>Optimize your database by removing uneeded data</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kStoresUpTo100Results">
        <source>Quorvane stores up to 100 search results for all of your keywords and for each of your websites each time you check your search engine rankings. If Quorvane is not performing at its peak performance you can remove a set number of search results to help improve performance.

NOTE: This will NOT remove the search history for your websites, just the top search results.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOptions">
        <source>Options</source>
        <extracomment>Title of the optimize window&apos;s group of options.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kKeepTheTop">
        <source>Keep the top:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kAllWebsites">
        <source>All</source>
        <extracomment>First item of the optimize window&apos;s website menu: every website.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kResults">
        <source>results</source>
        <extracomment>Label after a number in the optimize window: keep the top [n] results.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kWebsite">
        <source>Website:</source>
        <extracomment>Label before the optimize window&apos;s website menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kRemove">
        <source>Remove</source>
        <extracomment>Button of the optimize window&apos;s question: removes the results.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kCompactingTheDatabase">
        <source>Compacting the database…</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kKeepCountRange">
        <source>Enter how many of the top results to keep, from 1 to 99.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kNoDatabase">
        <source>There is no open database to optimize.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kWebsiteGone">
        <source>Nothing was removed.

The website %1 was deleted in the meantime; choose the website again.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOptimized" numerus="yes">
        <source>The database is optimized: %n stored result(s) of other sites were removed.</source>
        <extracomment>Message of the optimize window; %n: how many results were removed.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kStopping">
        <source>Stopping…</source>
        <extracomment>Progress of the optimize window once its close box was clicked during the work.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kStoppedNothingRemoved">
        <source>The optimization was stopped; nothing was removed.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kStoppedNotCompacted">
        <source>The optimization was stopped. The old results were removed; the database was not compacted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="WNDOptimizeDatabase.kOwnRankingsKept">
        <source>Your own rankings are kept. The removed results cannot be restored.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/windows/WNDOptimizeDatabase.cpp</extra-Declared>
    </message>
    <message id="ZipProgressWin.kExtracting">
        <source>Extracting...</source>
        <extracomment>Title of the unpacking progress window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipProgressWin.cpp</extra-Declared>
    </message>
    <message id="ZipProgressWin.kExtractingUpdate">
        <source>Extracting Update</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipProgressWin.cpp</extra-Declared>
    </message>
    <message id="ZipProgressWin.kCancel">
        <source>Cancel</source>
        <extracomment>Button of the unpacking progress window: stops it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipProgressWin.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kTheUpdateCouldNotBe">
        <source>The update could not be unpacked: %1</source>
        <extracomment>Message while unpacking the update; %1: why.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kTheArchiveWouldUnpackTo">
        <source>The archive would unpack to %1 bytes, more than the %2 allowed.</source>
        <extracomment>Message while unpacking the update; %1: bytes it would unpack to, %2: bytes allowed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kTheArchiveWouldUnpackTo2">
        <source>The archive would unpack to %1 bytes, but only %2 are free at the destination.</source>
        <extracomment>Message while unpacking the update; %1: bytes it would unpack to, %2: bytes free.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kExtractionOfFailed">
        <source>Extraction of &quot;%1&quot; failed: %2</source>
        <extracomment>Message while unpacking the update; %1: the file&apos;s path in the archive, %2: why.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kDataExceedsArchiveLimitOf">
        <source>data exceeds archive limit of 2GB</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kContinue">
        <source>Continue</source>
        <extracomment>Button of a message while unpacking: goes on with the next file.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kStop">
        <source>Stop</source>
        <extracomment>Button of a message while unpacking: stops unpacking.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="ZipThread.kErrorCode">
        <source>An error (%1) occured</source>
        <extracomment>Message while unpacking; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/ui/zip/ZipThread.cpp</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kNewVersionAvailable">
        <source>A new version of %1 is available</source>
        <extracomment>Heading of the update window; %1: the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kReleaseNotes">
        <source>Release Notes:</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kSkipThisVersion">
        <source>Skip This Version</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kRemindMeLater">
        <source>Remind Me Later</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kSoftwareUpdate">
        <source>Software Update</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kWhichVersion">
        <source>%1 is now available (you have %2). Would you like to download it now?</source>
        <extracomment>Text of the update window; %1: the program&apos;s name and new version, %2: the version in use.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kYourUpTodate">
        <source>Your copy is up to date!</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kUsingLatestVersion">
        <source>%1 is currently the newest version available.</source>
        <extracomment>Explanation of the update message; %1: the program&apos;s name and version.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kErrorCheckingForUpdate">
        <source>An error occurred while trying to check for updates</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kErrorCheckingForUpdateMsg">
        <source>Check your internet connection and try again later</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kCheckForUpdate">
        <source>Check For Update...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kInstallUpdate">
        <source>Install Update</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kReleaseNotesUnavailable">
        <source>Release notes unavailable</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kUpdatingApp">
        <source>Updating %1</source>
        <extracomment>Title of the update download window; %1: the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kDownloadingUpdate">
        <source>Downloading Update...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kcancel">
        <source>Cancel</source>
        <extracomment>Button of the update download window: stops the download.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kOf">
        <source>%1 Of %2</source>
        <extracomment>Progress of the update download; %1: the size received, %2: the whole size.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kTimoutWhileDownloading">
        <source>The operation has timed out

The file could not be downloaded because the operation timed out. The file may have been moved or temporarily unavailable. Please try again later.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kDownload">
        <source>%1 Download</source>
        <extracomment>Name of the downloaded update file; %1: the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kExtractingUpdate">
        <source>Extracting Update</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kReadytoInstall">
        <source>Ready to Install</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kinstallandRelaunch">
        <source>Install and Relaunch</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kUpdateHoldsNoProgram">
        <source>The update holds no program.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="CheckVersionStrings.kNoDownloadFolder">
        <source>There is no folder to download the update into.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/CheckVersionStrings.h</extra-Declared>
    </message>
    <message id="UpdateFetcher.kSignatureTooLarge">
        <source>The update&apos;s signature is larger than a signature can be.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kUpdateTooLarge">
        <source>The update is larger than the %1 MB allowed.</source>
        <extracomment>Why the update was not downloaded; %1: a number of megabytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kDownloadFailed">
        <source>The update could not be downloaded (error %1).</source>
        <extracomment>Why the update was not downloaded; %1: the network&apos;s error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kServerStoppedAnswering">
        <source>The server stopped answering.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kAddressNotSecure">
        <source>The update&apos;s address is not a secure (https) address.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kNoSignatureOnServer">
        <source>The update has no signature on the server.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kSignatureStatus">
        <source>The server answered the signature request with status %1.</source>
        <extracomment>Why the update was not downloaded; %1: the HTTP status number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateFetcher.kDownloadStatus">
        <source>The server answered the download with status %1.</source>
        <extracomment>Why the update was not downloaded; %1: the HTTP status number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateFetcher.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotMove">
        <source>Could not move &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <extracomment>Why the update was not installed; %1: the path moved from, %2: the path moved to, %3: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kFolderNotFound">
        <source>The program&apos;s folder &quot;%1&quot; was not found.</source>
        <extracomment>Why the update was not installed; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kInstalledByPackageManager">
        <source>This copy of Quorvane was installed by the system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kSharesItsFolder">
        <source>This copy of Quorvane shares its folder &quot;%1&quot; with other programs.</source>
        <extracomment>Why the update was not installed; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kMayNotChangeFolder">
        <source>You may not change the folder &quot;%1&quot; that holds this copy of Quorvane.</source>
        <extracomment>Why the update was not installed; %1: the folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotMakeStage">
        <source>Could not make a folder for the update beside &quot;%1&quot;: %2</source>
        <extracomment>Why the update was not installed; %1: the program folder&apos;s path, %2: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kHoldsNoResources">
        <source>The update holds no resources.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kDoesNotSayVersion">
        <source>The update does not say its version.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kNotAnnouncedVersion">
        <source>The update is version %1, not the version %2 announced.</source>
        <extracomment>Why the update was not installed; %1: the version in the update, %2: the version announced.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kNotNewer">
        <source>The update (version %1) is not newer than this copy (version %2).</source>
        <extracomment>Why the update was not installed; %1: the version in the update, %2: the version in use.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotBeChecked">
        <source>The update could not be checked.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotSetAside">
        <source>Could not set the installed copy aside.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotMoveIntoPlace">
        <source>Could not move the update into place.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotTakeBack">
        <source>The update could not be taken back out of &quot;%1&quot;: %2</source>
        <extracomment>Why the update could not be undone; %1: the folder&apos;s path, %2: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kDidNotArriveComplete">
        <source>The update did not arrive complete.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kLinkLeadsOutside">
        <source>The update holds a link that leads outside it: &quot;%1&quot;.</source>
        <extracomment>Why the update was not installed; %1: the link&apos;s path inside the update.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateInstaller.kCouldNotSetMode">
        <source>Could not set the permissions of &quot;%1&quot;: %2</source>
        <extracomment>Why the update was not installed; %1: the file&apos;s path, %2: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateInstaller.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kKeyDamaged">
        <source>The program&apos;s update key is damaged.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kNotASignature">
        <source>The update&apos;s signature is not a valid signature.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kCannotCheck">
        <source>The signature could not be checked.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kSignatureMismatch">
        <source>The update&apos;s signature does not match: the file is damaged or does not come from the maker.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kCannotReadDownload">
        <source>The downloaded update could not be read: %1</source>
        <extracomment>Why the update was not installed; %1: the system&apos;s reason.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateSignature.kCheckingUpdates">
        <source>Checking an update&apos;s signature</source>
        <extracomment>What is lost when the cryptography library cannot be loaded.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateSignature.cpp</extra-Declared>
    </message>
    <message id="UpdateUrls.kRedirectWithoutAddress">
        <source>The server sent a redirect without an address.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateUrls.cpp</extra-Declared>
    </message>
    <message id="UpdateUrls.kTooManyRedirects">
        <source>The server redirected more than %1 times.</source>
        <extracomment>Why the update was not downloaded; %1: the most redirects allowed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateUrls.cpp</extra-Declared>
    </message>
    <message id="UpdateUrls.kRedirectNotSecure">
        <source>The server redirected to an address that is not secure (%1).</source>
        <extracomment>Why the update was not downloaded; %1: the address redirected to.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/update/UpdateUrls.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartNoData">
        <source>No data is shown.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartCurveCount">
        <source>%1 curves.</source>
        <extracomment>What a screen reader says of a chart; %1: how many curves.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartCurveLast">
        <source>%1: %2 points, last %3 at %4.</source>
        <extracomment>What a screen reader says of a curve; %1: the curve&apos;s name, %2: how many points, %3: the last value, %4: where it is (a date or a label).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartCurveEmpty">
        <source>%1: no points.</source>
        <extracomment>What a screen reader says of an empty curve; %1: the curve&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartAxisX">
        <source>X</source>
        <extracomment>Name a screen reader says for a chart&apos;s horizontal axis that has no label.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="ChartAccessible.kChartDefaultName">
        <source>Chart</source>
        <extracomment>Name a screen reader says for a chart that has no title.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ChartAccessible.cpp</extra-Declared>
    </message>
    <message id="DrawnParts.kAddPart">
        <source>Add</source>
        <extracomment>Name a screen reader says for a list&apos;s add button.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/DrawnParts.cpp</extra-Declared>
    </message>
    <message id="DrawnParts.kRemovePart">
        <source>Remove</source>
        <extracomment>Name a screen reader says for a list&apos;s remove button.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/DrawnParts.cpp</extra-Declared>
    </message>
    <message id="ListAccessible.kInGroup">
        <source>Group: %1</source>
        <extracomment>What a screen reader adds to a list row that stands under a group heading (%1, the heading&apos;s text).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ListAccessible.cpp</extra-Declared>
    </message>
    <message id="DrawnValues.kPaneWidth">
        <source>%1 Width</source>
        <extracomment>Name a screen reader says for the grip that widens a pane; %1: the pane&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ValueAccessible.cpp</extra-Declared>
    </message>
    <message id="DrawnValues.kDivider">
        <source>Divider</source>
        <extracomment>Name a screen reader says for the divider between two lists.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/accessibility/ValueAccessible.cpp</extra-Declared>
    </message>
    <message id="Dialogs.kOK">
        <source>OK</source>
        <extracomment>Button of a message: closes it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/base/StandardDialogs.cpp</extra-Declared>
    </message>
    <message id="Dialogs.kCancel">
        <source>Cancel</source>
        <extracomment>Button of a message or question: closes it without doing anything.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/base/StandardDialogs.cpp</extra-Declared>
    </message>
    <message id="NodeTip.kHelp">
        <source>Help</source>
        <extracomment>Title of the small window that explains a point of a chart.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/charts/NodeTip.cpp</extra-Declared>
    </message>
    <message id="PlotmarkCanvas.kNoPictureIsAvailable">
        <source>No picture is available!</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/charts/PlotmarkCanvas.cpp</extra-Declared>
    </message>
    <message id="InstructionalSingleLineEditField.kEnterDataHere">
        <source>Enter Data Here...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/common/InstructionalSingleLineEditField.cpp</extra-Declared>
    </message>
    <message id="EditContextMenu.kUndo">
        <source>Undo</source>
        <extracomment>Item of a text field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kCut">
        <source>Cut</source>
        <extracomment>Item of a text field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kCopy">
        <source>Copy</source>
        <extracomment>Item of a text field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kPaste">
        <source>Paste</source>
        <extracomment>Item of a text field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kDelete">
        <source>Delete</source>
        <extracomment>Item of a text field&apos;s context menu: deletes the selection.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kSelectAll">
        <source>Select All</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kSpeech">
        <source>Speech</source>
        <extracomment>Submenu of a text field&apos;s context menu: reads text aloud.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kStartSpeaking">
        <source>Start Speaking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="EditContextMenu.kStopSpeaking">
        <source>Stop Speaking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/EditContextMenu.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kCopy">
        <source>Copy</source>
        <extracomment>Item of a spell-checked field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kCut">
        <source>Cut</source>
        <extracomment>Item of a spell-checked field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kPaste">
        <source>Paste</source>
        <extracomment>Item of a spell-checked field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kSpelling">
        <source>Spelling</source>
        <extracomment>Submenu of a spell-checked field&apos;s context menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kIgnoreSpelling">
        <source>Ignore Spelling</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kLearnSpelling">
        <source>Learn Spelling</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kNoGuessesFound">
        <source>No Guesses Found</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellCheckEditField.kSearchInGoogle">
        <source>Search in Google</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellCheckEditField.h</extra-Declared>
    </message>
    <message id="SpellingPanel.kTitle">
        <source>Spelling</source>
        <extracomment>Title of the spelling window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellingPanel.h</extra-Declared>
    </message>
    <message id="SpellingPanel.kCorrect">
        <source>Correct</source>
        <extracomment>Button of the spelling window: takes the chosen suggestion.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellingPanel.h</extra-Declared>
    </message>
    <message id="SpellingPanel.kFindNext">
        <source>Find Next</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellingPanel.h</extra-Declared>
    </message>
    <message id="SpellingPanel.kIgnore">
        <source>Ignore</source>
        <extracomment>Button of the spelling window: leaves the word as it is.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/SpellingPanel.h</extra-Declared>
    </message>
    <message id="TBFilterList.kAddFilter">
        <source>Add Filter...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/TBFilterList.h</extra-Declared>
    </message>
    <message id="TipsWindow.kUntitled">
        <source>Untitled</source>
        <extracomment>Title of a tips window that has none.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/controls/TipsWindow.cpp</extra-Declared>
    </message>
    <message id="MegaListbox.kXMLError">
        <source>XML Error %1</source>
        <extracomment>Message when a list&apos;s rows could not be read from XML; %1: the XML reader&apos;s error.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/MegaListbox.cpp</extra-Declared>
    </message>
    <message id="cLSTKeywords.kKeywordsListFull">
        <source>The keywords list is full.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/cLSTKeywords.cpp</extra-Declared>
    </message>
    <message id="cLSTKeywords.kEnterKeyword">
        <source>Enter Keyword</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/cLSTKeywords.h</extra-Declared>
    </message>
    <message id="cLSTWebSites.kTheWebsiteAddressIsEmpty">
        <source>The website address is empty.

Type the address of the website, beginning with http:// or https://.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/cLSTWebSites.cpp</extra-Declared>
    </message>
    <message id="cLSTWebSites.kIsNotAWebsiteAddress">
        <source>&quot;%1&quot; is not a website address.

Type the address of the website, beginning with http:// or https://.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the address as typed.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/cLSTWebSites.cpp</extra-Declared>
    </message>
    <message id="cLSTWebSites.kWebsiteNotRenamed">
        <source>The website %1 was not changed.

It was deleted while its address was edited.</source>
        <extracomment>Message, then its explanation after the blank line; %1: the website&apos;s address as it was.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/lists/cLSTWebSites.cpp</extra-Declared>
    </message>
    <message id="HISearchField.kSearchOptions">
        <source>Search Options</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/platform/HISearchField.cpp</extra-Declared>
    </message>
    <message id="HISearchField.kClearSearch">
        <source>Clear Search</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/platform/HISearchField.cpp</extra-Declared>
    </message>
    <message id="SpellingMenuItem.kSpelling">
        <source>Spelling...</source>
        <extracomment>Item of the Spelling menu: opens the spelling window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/ShellMenuItems.cpp</extra-Declared>
    </message>
    <message id="SpellingMenuItem.kCheckSpelling">
        <source>Check Spelling</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/ShellMenuItems.cpp</extra-Declared>
    </message>
    <message id="CharacterPaletteMenuItem.kSpecialCharacters">
        <source>Special Characters...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/ShellMenuItems.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kNewerFormat">
        <source>Archive was written in a newer format than what this software supports (it supports up to v2.0 archives)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kNoFileSpecified">
        <source>No file specified</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kCreatingArchiveFailed">
        <source>Creating the archive file failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kOpeningArchiveFailed">
        <source>Opening the archive file failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kNoStreamSpecified">
        <source>No stream specified</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kNotEnoughMemory">
        <source>There is not enough memory available to read the archive directory</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kNotAZipFile">
        <source>File does not appear to be a Zip file (&apos;PK&apos; header missing)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kCentralDirectoryNotFound">
        <source>Central Directory not found; probably a damaged Zip file</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kMultiSegment">
        <source>This is part of a multi-segment archive, which is not supported by the ZipArchive class</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kCentralDirectoryTooSmall">
        <source>Central Directory is corrupted.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchive.kCentralDirectoryCorrupted">
        <source>Central Directory is corrupted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchive.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kUnexpectedStore">
        <source>An unexpected error occured while storing an item</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kNameMustNotBeEmpty">
        <source>Name must not be empty</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kTooManyEntries">
        <source>The archive already holds 65,535 entries, the most a ZIP archive can hold</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kItemTooLarge">
        <source>The item is 2 GB or larger, which this archive cannot store</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kItemNameTooLong">
        <source>The item&apos;s name is longer than 65,535 bytes</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kOpeningDataSourceFailed">
        <source>Opening the source data stream failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kOpeningRsrcSourceFailed">
        <source>Opening the source rsrc stream failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kWriteError">
        <source>Write error, the archived item may be corrupted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kReadError">
        <source>Read error, the archived item may be corrupted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kInternalStoreError">
        <source>Internal error (Store)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kNoFileReference">
        <source>no file reference given</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kNoFolderReference">
        <source>no folder reference given</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kFolderContentsException">
        <source>Unexpected error (exception) in &apos;z_addFolderContents&apos;</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kNoEntryReference">
        <source>no entry reference given</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kUnexpectedDuplicate">
        <source>An unexpected error occured while adding a duplicate item</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveAdd.kNoOutputStream">
        <source>No output stream specified</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveAdd.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kWouldHoldTooManyEntries">
        <source>The archive would hold more than 65,535 entries</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kExtraFieldMismatch">
        <source>Internal error (extra field length mismatch)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kEntryTextTooLong">
        <source>An entry&apos;s name or comment is longer than 65,535 bytes</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kDirectoryWriteError">
        <source>Write error, the archive directory could not be written</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kDirectoryException">
        <source>Internal error (Exception in z_writeDirectory)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kSequentialNotCompacted">
        <source>A sequentially written archive cannot be compacted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kCompactUnexpected">
        <source>Compact() encountered an unexpected error</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kHeadersMismatchCorrupted">
        <source>File Headers mismatch (archive appears to be severely corrupted)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kCompactWriteError">
        <source>Write error while compacting the archive</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipArchiveWrite.kCompactReadWriteError">
        <source>Read or write error while compacting the archive</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipArchiveWrite.cpp</extra-Declared>
    </message>
    <message id="ZipEntry.kDamaged">
        <source>Damaged</source>
        <extracomment>Why a file of an archive could not be unpacked.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntry.cpp</extra-Declared>
    </message>
    <message id="ZipEntry.kDeflationError">
        <source>Deflation error: %1</source>
        <extracomment>Why a file of an archive could not be unpacked; %1: the error number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntry.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kHeadersMismatch">
        <source>File Headers mismatch</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kEncrypted">
        <source>Unsupported format (encrypted)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kUnsupportedMethod">
        <source>Unsupported compression method (%1)</source>
        <extracomment>Why a file of an archive could not be unpacked; %1: the method&apos;s number.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kPossibleZipBomb">
        <source>The entry declares %1 bytes for %2 compressed bytes (possible zip bomb)</source>
        <extracomment>Why a file of an archive could not be unpacked; %1: bytes declared, %2: compressed bytes.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kOpeningDestinationFailed">
        <source>Opening destination file failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kOpeningRsrcForkFailed">
        <source>Opening destination rsrc fork failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kFileCorrupted">
        <source>File corrupted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kMacMetaDataDamaged">
        <source>Mac meta data is damaged: %1</source>
        <extracomment>Why a file of an archive could not be unpacked; %1: what is damaged.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kDataCorrupted">
        <source>Data appears to be corrupted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kFileWriteError">
        <source>File write error (disk full?)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kAppleDoubleTooLarge">
        <source>The AppleDouble data is too large</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kAppleDoubleTooShort">
        <source>The AppleDouble header is too short (&lt;26 bytes)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kInvalidAppleDoubleHeader">
        <source>Invalid AppleDouble header</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kInvalidAppleDoubleEntry">
        <source>Invalid AppleDouble entry (outside the data)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kInvalidAppleDoubleFInfo">
        <source>Invalid AppleDouble FInfo entry</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kInternalException">
        <source>Internal error (exception)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kNameHoldsNul">
        <source>The entry&apos;s name holds a NUL character</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kPathNamesDestination">
        <source>The entry&apos;s path names the destination folder itself</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kPathThroughLink">
        <source>The entry&apos;s path passes through a symbolic link</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kNoDestination">
        <source>No destination given</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kFileInTheWay">
        <source>Archive entry is a folder but a file exists at the destination already. Won&apos;t replace that.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kFolderInTheWay">
        <source>Archive entry is a file but a folder exists at the destination already. Won&apos;t replace that.</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kCannotDeleteExisting">
        <source>A file exists already at the destination which can&apos;t be deleted</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kCreatingDestinationFailed">
        <source>Creating destination file failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kLinkPointsOutside">
        <source>The entry is a link that points outside the destination folder</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kCreatingLinkFailed">
        <source>Creating the link failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipEntryExtract.cpp</extra-Declared>
    </message>
    <message id="ZipFolderItem.kTheArchiveIsClosed">
        <source>The archive is closed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipFolderItem.cpp</extra-Declared>
    </message>
    <message id="ZipFolderItem.kPathLeadsOutsideNamed">
        <source>The entry&apos;s path leads outside the destination folder: %1</source>
        <extracomment>Why a file of an archive could not be unpacked; %1: the file&apos;s path in the archive.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipFolderItem.cpp</extra-Declared>
    </message>
    <message id="ZipFolderItem.kItemNotFound">
        <source>item not found: %1</source>
        <extracomment>Why an archive could not be made; %1: the file&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipFolderItem.cpp</extra-Declared>
    </message>
    <message id="ZipFolderItem.kEntryNoLongerInArchive">
        <source>The entry is no longer in the archive</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipFolderItem.cpp</extra-Declared>
    </message>
    <message id="ZipFolderItem.kDestinationNotAFolder">
        <source>destination exists but is not a folder as required: %1</source>
        <extracomment>Why an archive could not be unpacked; %1: the destination&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipFolderItem.cpp</extra-Declared>
    </message>
    <message id="ZipStrings.kAborted">
        <source>Aborted</source>
        <extracomment>Why an archive was not finished: the user stopped it.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kIncomplete">
        <source>Incomplete</source>
        <extracomment>Why a file of an archive could not be unpacked: its data ends too soon.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kArchiveIsClosed">
        <source>Archive is closed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kArchiveIsNotOpen">
        <source>The archive is not open</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kOpenedReadOnly">
        <source>Archive was opened read-only</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kUnexpectedException">
        <source>Unexpected error (exception)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kInvalidLocalHeader">
        <source>Invalid Local File Header signature (archive appears to be severely corrupted)</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kLargerThan4GB">
        <source>The archive would be larger than 4 GB, which the ZIP format cannot record</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kPathLeadsOutside">
        <source>The entry&apos;s path leads outside the destination folder</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipStrings.kCommentTooLong">
        <source>The archive comment is longer than 65,535 bytes</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="ZipEntryExtract.kFolderCreationFailed">
        <source>Folder creation failed</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/zip/ZipStrings.h</extra-Declared>
    </message>
    <message id="kCommonStrings.kCantFindHelpExpl">
        <source>The manual is included in the %1 folder. If you do not have it, you can go to %2 and download it again.</source>
        <extracomment>Explanation of a message; %1: the program&apos;s file name, %2: the address of the maker&apos;s web site.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.cpp</extra-Declared>
    </message>
    <message id="kCommonStrings.kUnableToMakeDatabaseMSG">
        <source>Quorvane could not create the database in your Application Support folder. Make sure you have write permission on this directory. Quorvane will now quit. If you are unable to solve this issue, please visit %1 and we will work with you to solve this problem.</source>
        <extracomment>Explanation of a message at start-up; %1: the address of the maker&apos;s support page.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/common/LocalizedStrings.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileMenu">
        <source>&amp;File</source>
        <extracomment>Menu of the menu bar; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileNewWebSite">
        <source>New Website</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileNewKeyword">
        <source>New Keyword</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileImportKeywords">
        <source>Import Keyword List...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileImportFromTellmoorTermquarry">
        <source>Import From Termquarry...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileExport">
        <source>Export</source>
        <extracomment>Item of the File menu: a submenu of export formats.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileExportAsXML">
        <source>Export Table As XML...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ExportExportTableAsCSV">
        <source>Export Table As CSV...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ExportExportTableAsTabDelimited">
        <source>Export Table As Tab Delimited...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileCheckRankings">
        <source>Check Rankings...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileOptimizeDatabase">
        <source>Optimize Database...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FilePageSetup">
        <source>Page Setup...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FilePrint">
        <source>Print...</source>
        <extracomment>Item of the File menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileClose">
        <source>Close Window</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FileQuit">
        <source>&amp;Quit</source>
        <extracomment>Item of the File menu: quits the program; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditMenu">
        <source>&amp;Edit</source>
        <extracomment>Menu of the menu bar; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditUndo">
        <source>&amp;Undo</source>
        <extracomment>Item of the Edit menu; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditRedo">
        <source>Redo</source>
        <extracomment>Item of the Edit menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditCut">
        <source>Cu&amp;t</source>
        <extracomment>Item of the Edit menu; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditCopy">
        <source>&amp;Copy</source>
        <extracomment>Item of the Edit menu; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditPaste">
        <source>&amp;Paste</source>
        <extracomment>Item of the Edit menu; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditClear">
        <source>&amp;Delete</source>
        <extracomment>Item of the Edit menu: deletes the selection; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditSelectAll">
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditFind">
        <source>Find</source>
        <extracomment>Submenu of the Edit menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FindFind">
        <source>Find...</source>
        <extracomment>Item of the Edit menu&apos;s Find submenu: opens the search field.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FindFindAgain">
        <source>Find Again</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FindFindPrevious">
        <source>Find Previous</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FindUseSelectionForFind">
        <source>Use Selection For Find</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.FindScrollToSelection">
        <source>Scroll To Selection</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditSpelling">
        <source>Spelling</source>
        <extracomment>Submenu of the Edit menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.SpellingCheckSpellingasYouType">
        <source>Check Spelling as You Type</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditSpeech">
        <source>Speech</source>
        <extracomment>Submenu of the Edit menu: reads text aloud.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.SpeechStartSpeaking">
        <source>Start Speaking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.SpeechStopSpeaking">
        <source>Stop Speaking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditSpecialCharacters">
        <source>Special Characters...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.EditPreferences">
        <source>Preferences...</source>
        <extracomment>Item of the Edit menu: opens the preferences window.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewMenu">
        <source>&amp;View</source>
        <extracomment>Menu of the menu bar; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowYourRanking">
        <source>Show Your Ranking</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowAllResults">
        <source>Show All Results</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowTable">
        <source>Show Table</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowGraph">
        <source>Show Graph</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowLegend">
        <source>Show Legend</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewSortKeywordsAlphabetically">
        <source>Sort Keywords Alphabetically</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewSortKeywordsbyVisitors">
        <source>Sort Keywords by Visitors</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ViewShowHideToolbar">
        <source>Show/HideToolbar</source>
        <extracomment>Item of the View menu: shows or hides the toolbar.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsMenu">
        <source>&amp;Reports</source>
        <extracomment>Menu of the menu bar; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsCreateReport">
        <source>Create Report...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsAddTextItem">
        <source>Add Text Section</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsSaveReport">
        <source>Save Report</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsSaveReportTemplateAs">
        <source>Save Report Template As...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsExportReportAsPDF">
        <source>Export Report As PDF...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.ReportsPublishReport">
        <source>Publish Report Online...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowMenu">
        <source>&amp;Window</source>
        <extracomment>Menu of the menu bar that lists the open windows; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowMinimize">
        <source>Minimize</source>
        <extracomment>Item of the Window menu.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowZoom">
        <source>Zoom</source>
        <extracomment>Item of the Window menu: makes the window as large as its content needs.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowGatherWindows">
        <source>Gather Windows</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowBringAllToFront">
        <source>Bring All To Front</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowHistory">
        <source>History Window...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowNamescout">
        <source>Namescout...</source>
        <extracomment>Item of the Window menu: opens the Namescout window (a product name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.WindowTellmoorTermquarry">
        <source>Termquarry...</source>
        <extracomment>Item of the Window menu: opens the Termquarry window (a product name).</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.UntitledItem">
        <source>Untitled</source>
        <extracomment>Item of the Window menu for a window without a title.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.HelpMenu">
        <source>&amp;Help</source>
        <extracomment>Menu of the menu bar; &amp; marks the access key.</extracomment>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.HelpTellmoorQuorvaneHelp">
        <source>Quorvane Help</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.HelpAbout">
        <source>About Quorvane</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.HelpCheckForUpdate">
        <source>Check For Update...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="MenuBar1.HelpCheckForSearchEngineScriptUpdates">
        <source>Update Search Engine Scripts...</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/MenuBar1.cpp</extra-Declared>
    </message>
    <message id="ShowToolbarMenuItem.kHideToolbar">
        <source>Hide Toolbar</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/ShellMenuItems.cpp</extra-Declared>
    </message>
    <message id="ShowToolbarMenuItem.kShowToolbar">
        <source>Show Toolbar</source>
        <translation type="unfinished"></translation>
        <extra-Declared>src/widgets/shell/ShellMenuItems.cpp</extra-Declared>
    </message>
</context>
</TS>
