<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik 崩溃报告程序</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>程序名称</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>软件运行过程中发生了意外错误，对此我们深表歉意。

为了帮助我们改进软件和您的使用体验，您可以上传报告文件，或将其发送至 %1。
注意：此邮箱仅用于此用途，我们不回复发送到此邮箱的问题。我们通过 %2 上的联系页面提供支持服务。

报告仅包含有关运行环境和软件内部细节的技术信息，不包含任何个人信息。</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>报告文件：</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>电子邮件：</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>（仅在我们需要与您联系时使用）</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>请描述出现此错误时您正在软件中进行的操作：</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>正在发送报告...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>上传进度</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>保存副本...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>删除报告</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <translation>服务器</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>上传地址或报告字段无效。</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>找不到报告文件 %1。</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>报告文件 %1 在发送过程中发生了变化。</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>无法连接到 %1。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>服务器证书未被接受。</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>服务器 %1 秒内无响应。</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>发送报告失败。</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>服务器返回状态码 %1。</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>服务器的响应在完成之前中断。</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>服务器的响应过长，无法读取。</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>正在发送报告...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>保存报告副本</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>崩溃报告 (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>保存副本</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>无法将报告保存为 %1。</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>正在等待服务器...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>上传报告</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>服务器似乎已停止运行。请将报告发送至 %1。</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>服务器似乎已停止运行。如果现在关闭此窗口，报告将被保留并在稍后发送；您也可以将报告发送至 %1。</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>保留的报告位于 %1。</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>无法保留报告以便稍后发送。</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>服务器的完整响应请点击“显示详情...”查看。</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>正在保存副本...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>副本已保存为 %1。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>受信任的证书颁发机构文件 %1 不存在、不是普通文件或无法读取。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>受信任的证书颁发机构文件 %1 超过了可使用的上限 %2 字节。</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>受信任的证书颁发机构文件 %1 不包含任何 PEM 格式的证书，因此无法使用。</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>无法使用系统中受信任的证书颁发机构。</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>受信任的证书颁发机构文件 %1 中有证书已损坏或不完整，因此无法使用该文件。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>报告已收到，但今天的报告计数未能更新：另一个程序占用锁文件 %1 超过 %2 秒。</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>报告已收到，但今天的报告计数未能更新：等待锁文件 %1 的操作已取消。</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>技术细节：</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>服务器响应的其余 %n 个字符未显示。</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>服务器响应的开头请点击“显示详情...”查看。</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>报告未压缩：%1 所在的磁盘几乎已满。</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>报告未压缩：无法读取报告文件（%1）。</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>报告未压缩：无法在 %1 中写入压缩副本（%2）。</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>正在准备报告...</translation>
    </message>
</context>
</TS>
