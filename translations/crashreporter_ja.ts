<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik クラッシュレポーター</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>プログラム名</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>ソフトウェアの実行中に予期しないエラーが発生しました。ご迷惑をおかけして申し訳ありません。

ソフトウェアと使用体験の改善にご協力いただける場合は、レポートファイルをアップロードするか、%1 宛てに送信してください。
注意：このメールアドレスはクラッシュレポート専用のため、お送りいただいたご質問にはお答えしておりません。サポートは %2 のお問い合わせページで承っております。

レポートには実行環境とソフトウェア内部に関する技術的な情報のみが含まれ、個人情報は一切含まれません。</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>レポートファイル：</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>メール：</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>（ご連絡が必要な場合にのみ使用します）</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>このエラーが発生したとき、ソフトウェアで何をしていたかをご説明ください：</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>レポートを送信しています...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>アップロードの進行状況</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>アップロード</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>コピーを保存...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>レポートを削除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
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
        <translation>サーバー</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>アップロード先のアドレスまたはレポートの項目が無効です。</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>%1 にレポートファイルがありません。</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>送信中にレポートファイル %1 が変更されました。</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>%1 に接続できませんでした。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>サーバーの証明書が受け入れられませんでした。</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>サーバーから %1 秒間応答がありません。</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>レポートの送信に失敗しました。</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>サーバーがステータス %1 で応答しました。</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>サーバーの応答が完了前に途切れました。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>サーバーの応答が長すぎて読み取れませんでした。</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>レポートを送信しています...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>レポートのコピーを保存</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>クラッシュレポート (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>コピーを保存</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>レポートを %1 として保存できませんでした。</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>サーバーの応答を待っています...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>レポートのアップロード</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>サーバーがダウンしているようです。レポートを %1 宛てに送信してください。</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>サーバーがダウンしているようです。今このウィンドウを閉じると、レポートは保管され、後で送信されます。%1 宛てに送信することもできます。</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>保管されたレポートは %1 にあります。</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>後で送信するためにレポートを保管できませんでした。</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>サーバーの応答全体は「詳細を表示...」で確認できます。</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>コピーを保存しています...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>コピーを %1 に保存しました。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>信頼する認証局のファイル %1 が存在しないか、通常のファイルではないか、読み取れません。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>信頼する認証局のファイル %1 は、使用できる上限の %2 バイトを超えています。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>信頼する認証局のファイル %1 には PEM 形式の証明書が含まれていないため、使用できません。</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>システムの信頼する認証局を使用できませんでした。</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>信頼する認証局のファイル %1 内の証明書が破損しているか途中で切れているため、このファイルは使用できません。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>レポートは受信されましたが、本日のレポート数は更新されませんでした。別のプログラムがロックファイル %1 を %2 秒を超えて保持していました。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>レポートは受信されましたが、本日のレポート数は更新されませんでした。ロックファイル %1 の待機がキャンセルされました。</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>技術的な詳細：</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>サーバーの応答の残り %n 文字は表示されていません。</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>サーバーの応答の冒頭は「詳細を表示...」で確認できます。</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>レポートは圧縮されませんでした: %1 のあるディスクがほぼいっぱいです。</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>レポートは圧縮されませんでした: レポートファイルを読み取れませんでした (%1)。</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>レポートは圧縮されませんでした: %1 に圧縮したコピーを書き込めませんでした (%2)。</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>レポートを準備しています...</translation>
    </message>
</context>
</TS>
