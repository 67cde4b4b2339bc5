<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Lumvik 충돌 보고 도구</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>프로그램 이름</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>소프트웨어 실행 중 예기치 않은 오류가 발생했습니다. 불편을 드려 죄송합니다.

소프트웨어와 사용 경험을 개선하는 데 도움을 주시려면 보고서 파일을 업로드하거나 %1(으)로 보내 주십시오.
참고: 이 메일함은 이 용도로만 사용되며, 이 주소로 보내신 질문에는 답변하지 않습니다. 지원은 %2에 있는 문의 페이지를 통해 제공됩니다.

보고서에는 실행 환경과 소프트웨어 내부에 관한 기술 정보만 포함되며, 개인 정보는 포함되지 않습니다.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>보고서 파일:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>이메일:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(연락이 필요한 경우에만 사용됩니다)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>이 오류가 발생했을 때 소프트웨어에서 무엇을 하고 있었는지 설명해 주십시오:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>보고서를 보내는 중...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>업로드 진행률</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>업로드</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>사본 저장...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>보고서 삭제</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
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
        <translation>서버</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>업로드 주소 또는 보고서 필드가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>%1에 보고서 파일이 없습니다.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>보내는 동안 보고서 파일 %1이(가) 변경되었습니다.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>%1에 연결할 수 없습니다.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>서버의 인증서가 승인되지 않았습니다.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>%1초 동안 서버에서 응답이 없습니다.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>보고서를 보내지 못했습니다.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>서버가 상태 코드 %1(으)로 응답했습니다.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>서버 응답이 완료되기 전에 끝났습니다.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>서버 응답이 너무 길어서 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>보고서를 보내는 중...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>보고서 사본 저장</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>충돌 보고서 (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>사본 저장</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>보고서를 %1(으)로 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>서버를 기다리는 중...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>보고서 업로드</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>서버를 사용할 수 없는 것 같습니다. 보고서를 %1(으)로 보내 주십시오.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>서버를 사용할 수 없는 것 같습니다. 지금 이 창을 닫으면 보고서가 보관되었다가 나중에 전송됩니다. 보고서를 %1(으)로 보낼 수도 있습니다.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>보관된 보고서는 %1에 있습니다.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>나중에 보내기 위해 보고서를 보관할 수 없습니다.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>서버의 전체 응답은 &apos;자세한 정보 표시...&apos;를 눌러 확인할 수 있습니다.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>사본을 저장하는 중...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>사본을 %1(으)로 저장했습니다.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>신뢰할 수 있는 인증 기관 파일 %1이(가) 없거나, 일반 파일이 아니거나, 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>신뢰할 수 있는 인증 기관 파일 %1이(가) 사용할 수 있는 최대 크기인 %2바이트보다 큽니다.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>신뢰할 수 있는 인증 기관 파일 %1에 PEM 형식의 인증서가 없으므로 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>시스템의 신뢰할 수 있는 인증 기관을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>신뢰할 수 있는 인증 기관 파일 %1의 인증서가 손상되었거나 잘려 있으므로 이 파일을 사용할 수 없습니다.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>보고서는 수신되었지만 오늘의 보고서 수는 업데이트되지 않았습니다. 다른 프로그램이 잠금 파일 %1을(를) %2초 넘게 사용하고 있었습니다.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>보고서는 수신되었지만 오늘의 보고서 수는 업데이트되지 않았습니다. 잠금 파일 %1 대기가 취소되었습니다.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>기술 세부 정보:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>서버 응답의 나머지 %n자는 표시되지 않습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>서버 응답의 앞부분은 &apos;자세한 정보 표시...&apos;를 눌러 확인할 수 있습니다.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>보고서를 압축하지 않았습니다: %1이(가) 있는 디스크가 거의 가득 찼습니다.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>보고서를 압축하지 않았습니다: 보고서 파일을 읽을 수 없습니다 (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>보고서를 압축하지 않았습니다: %1에 압축된 사본을 쓸 수 없습니다 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>보고서를 준비하는 중...</translation>
    </message>
</context>
</TS>
