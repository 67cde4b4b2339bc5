<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik 當機報告程式</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>程式名稱</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>軟體執行時發生未預期的錯誤，我們深感抱歉。

為了協助我們改善軟體，您可以上傳報告檔案，或將其寄至 %1。
注意：此信箱僅用於接收當機報告，我們不會回覆寄到此信箱的問題。如需支援，請使用 %2 上的聯絡頁面。

報告僅包含執行環境與軟體內部細節的技術資訊，不含任何個人資料。</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>報告檔案：</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>電子郵件：</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>（僅在我們需要與您聯絡時使用）</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>請描述發生此錯誤時，您正在軟體中進行的操作：</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>正在傳送報告...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>上傳進度</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上傳</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>儲存複本...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>刪除報告</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>ZephCrashReporter</name>
    <message>
        <source>the server</source>
        <translation>伺服器</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>上傳位址或報告欄位無效。</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>找不到報告檔案 %1。</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>報告檔案 %1 在傳送過程中已變更。</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>無法連線到 %1。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>伺服器的憑證未被接受。</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>伺服器 %1 秒內沒有回應。</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>傳送報告失敗。</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>伺服器回傳狀態碼 %1。</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>伺服器的回應在完成前中斷。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>伺服器的回應過長，無法讀取。</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>正在傳送報告...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>儲存報告複本</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>當機報告 (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>儲存複本</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>無法將報告儲存為 %1。</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>正在等待伺服器...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>上傳報告</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>伺服器似乎無法使用。請將報告寄至 %1。</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>伺服器的完整回應請按「顯示詳情...」查看。</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>正在儲存複本...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>複本已儲存為 %1。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>受信任的憑證授權單位檔案 %1 不存在、不是一般檔案，或無法讀取。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>受信任的憑證授權單位檔案 %1 超過可使用的上限 %2 位元組。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>受信任的憑證授權單位檔案 %1 不含 PEM 格式的憑證，因此無法使用。</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>無法使用系統中受信任的憑證授權單位。</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>受信任的憑證授權單位檔案 %1 中有憑證已損毀或不完整，因此無法使用此檔案。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>報告已送達，但今日的報告計數未更新：另一個程式佔用鎖定檔 %1 超過 %2 秒。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>報告已送達，但今日的報告計數未更新：等待鎖定檔 %1 的作業已取消。</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>技術細節：</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>伺服器回應的其餘 %n 個字元未顯示。</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>伺服器回應的開頭請按「顯示詳情...」查看。</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>無法保留報告以便稍後傳送。</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>伺服器似乎無法使用。若您現在關閉此視窗，報告會保留下來並於稍後傳送；您也可以將它寄至 %1。</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>保留的報告位於 %1。</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>報告未壓縮：%1 所在的磁碟幾乎已滿。</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>報告未壓縮：無法讀取報告檔案（%1）。</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>報告未壓縮：無法在 %1 中寫入壓縮副本（%2）。</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>正在準備報告...</translation>
    </message>
</context>
</TS>
