<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>أداة الإبلاغ عن أعطال Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>اسم البرنامج</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>حدث خطأ غير متوقع أثناء تشغيل البرنامج، ونعتذر عن ذلك.

لمساعدتنا في تحسين البرنامج وتجربتك في استخدامه، يمكنك رفع ملف التقرير أو إرساله إلى %1.
ملاحظة: يُستخدم صندوق البريد هذا لهذا الغرض فقط، ولا نجيب عن الأسئلة المرسلة إليه. نقدّم الدعم عبر صفحة الاتصال المتاحة على %2.

لا يحتوي التقرير إلا على معلومات تقنية عن بيئة التشغيل وتفاصيل داخلية للبرنامج، ولا يتضمن أي بيانات شخصية.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>ملف التقرير:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>البريد الإلكتروني:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(يُستخدم فقط إذا احتجنا إلى التواصل معك)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>يرجى وصف ما كنت تفعله في البرنامج عند حدوث هذا الخطأ:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>جارٍ إرسال التقرير...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>تقدّم الرفع</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ألغِ</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>ارفع</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>احفظ نسخة...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>احذف التقرير</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>أغلق</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>ZephCrashReporter</name>
    <message>
        <source>the server</source>
        <translation>الخادم</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>عنوان الرفع أو أحد حقول التقرير غير صالح.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>لا يوجد ملف تقرير في %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>تغيّر ملف التقرير %1 أثناء إرساله.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>تعذّر الاتصال بـ %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>لم تُقبل شهادة الخادم.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>لم يردّ الخادم خلال %1 ثانية.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>فشل إرسال التقرير.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>ردّ الخادم بالحالة %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>انتهى ردّ الخادم قبل اكتماله.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>ردّ الخادم أطول من أن يُقرأ.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>جارٍ إرسال التقرير...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>حفظ نسخة من التقرير</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>تقارير الأعطال ⁦(*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>حفظ نسخة</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>تعذّر حفظ التقرير باسم %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>في انتظار الخادم...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>رفع التقرير</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>يبدو أن الخادم متوقف. يرجى إرسال التقرير إلى %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>يبدو أن الخادم متوقف. إذا أغلقت هذه النافذة الآن، فسيُحفظ التقرير ويُرسل لاحقًا؛ ويمكنك أيضًا إرساله إلى %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>التقارير المحفوظة موجودة في %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>تعذّر حفظ التقرير لإرساله لاحقًا.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>الرد الكامل من الخادم موجود في التفاصيل.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>جارٍ حفظ نسخة...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>حُفظت نسخة باسم %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>ملف سلطات الشهادات الموثوقة %1 مفقود، أو ليس ملفًا عاديًا، أو تتعذر قراءته.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>ملف سلطات الشهادات الموثوقة %1 أكبر من %2 بايت، وهو أقصى حجم يمكن استخدامه.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>لا يحتوي ملف سلطات الشهادات الموثوقة %1 على أي شهادة بصيغة PEM، لذا لا يمكن استخدامه.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>تعذّر استخدام سلطات الشهادات الموثوقة الخاصة بالنظام.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>إحدى الشهادات في ملف سلطات الشهادات الموثوقة %1 تالفة أو مبتورة، لذا لا يمكن استخدام الملف.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>تم استلام التقرير، لكن لم يُحدَّث عدد تقارير اليوم: احتفظ برنامج آخر بملف القفل %1 لأكثر من %2 ثانية.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>تم استلام التقرير، لكن لم يُحدَّث عدد تقارير اليوم: أُلغي انتظار ملف القفل %1.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>تفاصيل تقنية:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>لم تُعرض بقية ردّ الخادم (%n حرف).</numerusform>
            <numerusform>لم تُعرض بقية ردّ الخادم (حرف واحد).</numerusform>
            <numerusform>لم تُعرض بقية ردّ الخادم (حرفان).</numerusform>
            <numerusform>لم تُعرض بقية ردّ الخادم (%n أحرف).</numerusform>
            <numerusform>لم تُعرض بقية ردّ الخادم (%n حرفًا).</numerusform>
            <numerusform>لم تُعرض بقية ردّ الخادم (%n حرف).</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>بداية ردّ الخادم موجودة في التفاصيل.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>لم يُضغط التقرير: القرص الذي يحوي %1 ممتلئ تقريبًا.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>لم يُضغط التقرير: تعذّرت قراءة ملف التقرير (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>لم يُضغط التقرير: تعذّرت كتابة نسخة مضغوطة في %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>جارٍ تجهيز التقرير...</translation>
    </message>
</context>
</TS>
