<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Dialog</name>
    <message>
        <source>Lumvik crash reporter</source>
        <translation>Relatório de falhas do Lumvik</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>Nome do programa</translation>
    </message>
    <message>
        <source>An unexpected error has occured during sofware execution, and we apologize for that.

To help us at improving the software and your user experience, you can upload the report file or send it at %1.
Note: this email box is used only for this matter and we don&apos;t answer to question ask through this email. Our support is done through contact page available at %2.

The report only contains technical information on the running environment and software internal details. No personal details are included in it.</source>
        <extracomment>%1 is the contact e-mail address for crash reports, %2 the product&apos;s web address.</extracomment>
        <translation>Ocorreu um erro inesperado durante a execução do software. Pedimos desculpas pelo ocorrido.

Para nos ajudar a melhorar o software e a sua experiência, você pode enviar o arquivo de relatório ou mandá-lo para %1.
Observação: este endereço de e-mail é usado apenas para relatórios de falhas, e não respondemos a perguntas enviadas a ele. Nosso suporte é feito pela página de contato disponível em %2.

O relatório contém apenas informações técnicas sobre o ambiente de execução e detalhes internos do software. Nenhum dado pessoal é incluído.</translation>
    </message>
    <message>
        <source>Report file:</source>
        <translation>Arquivo de relatório:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>(Your email is important if i need to contact you)</source>
        <translation>(Usado apenas se precisarmos entrar em contato com você)</translation>
    </message>
    <message>
        <source>Please describe what you were doing in the software when this error occured:</source>
        <translation>Descreva o que você estava fazendo no software quando este erro ocorreu:</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Enviando o relatório...</translation>
    </message>
    <message>
        <source>Upload progress</source>
        <translation>Progresso do envio</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Save a copy...</source>
        <translation>Salvar uma cópia...</translation>
    </message>
    <message>
        <source>Delete report</source>
        <translation>Excluir relatório</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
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
        <translation>o servidor</translation>
    </message>
    <message>
        <source>The upload address or a report field is not valid.</source>
        <translation>O endereço de envio ou um campo do relatório não é válido.</translation>
    </message>
    <message>
        <source>No report file at %1.</source>
        <translation>Nenhum arquivo de relatório em %1.</translation>
    </message>
    <message>
        <source>The report file %1 changed while it was being sent.</source>
        <translation>O arquivo de relatório %1 foi alterado durante o envio.</translation>
    </message>
    <message>
        <source>Could not connect to %1.</source>
        <translation>Não foi possível estabelecer conexão com %1.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted.</source>
        <translation>O certificado do servidor não foi aceito.</translation>
    </message>
    <message>
        <source>No answer from the server for %1 s.</source>
        <translation>O servidor não respondeu por %1 s.</translation>
    </message>
    <message>
        <source>Sending the report failed.</source>
        <translation>Falha ao enviar o relatório.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>O servidor respondeu com o status %1.</translation>
    </message>
    <message>
        <source>The server&apos;s answer ended before it was complete.</source>
        <translation>A resposta do servidor terminou antes de estar completa.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too long to read.</source>
        <translation>A resposta do servidor era longa demais para ser lida.</translation>
    </message>
    <message>
        <source>Sending the report...</source>
        <translation>Enviando o relatório...</translation>
    </message>
    <message>
        <source>Save a copy of the report</source>
        <translation>Salvar uma cópia do relatório</translation>
    </message>
    <message>
        <source>Crash reports (*.dmp)</source>
        <translation>Relatórios de falha (*.dmp)</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Salvar uma cópia</translation>
    </message>
    <message>
        <source>The report could not be saved as %1.</source>
        <translation>Não foi possível salvar o relatório como %1.</translation>
    </message>
    <message>
        <source>Waiting for the server...</source>
        <translation>Aguardando o servidor...</translation>
    </message>
    <message>
        <source>Report upload</source>
        <translation>Envio do relatório</translation>
    </message>
    <message>
        <source>The server seems to be down. Please send the report to %1.</source>
        <translation>O servidor parece estar indisponível. Envie o relatório para %1.</translation>
    </message>
    <message>
        <source>The server seems to be down. If you close this window now, the report is kept and sent later; you can also send it to %1.</source>
        <translation>O servidor parece estar indisponível. Se você fechar esta janela agora, o relatório será guardado e enviado mais tarde; você também pode enviá-lo para %1.</translation>
    </message>
    <message>
        <source>Kept reports are in %1.</source>
        <translation>Os relatórios guardados estão em %1.</translation>
    </message>
    <message>
        <source>The report could not be kept to be sent later.</source>
        <translation>Não foi possível guardar o relatório para enviá-lo mais tarde.</translation>
    </message>
    <message>
        <source>The server&apos;s whole answer is in the details.</source>
        <translation>A resposta completa do servidor está nos detalhes.</translation>
    </message>
    <message>
        <source>Saving a copy...</source>
        <translation>Salvando uma cópia...</translation>
    </message>
    <message>
        <source>Saved a copy as %1.</source>
        <translation>Cópia salva como %1.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is missing, not a regular file, or cannot be read.</source>
        <translation>O arquivo de autoridades certificadoras confiáveis %1 não existe, não é um arquivo comum ou não pode ser lido.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 is larger than %2 bytes, the most that can be used.</source>
        <translation>O arquivo de autoridades certificadoras confiáveis %1 tem mais de %2 bytes, o máximo que pode ser usado.</translation>
    </message>
    <message>
        <source>The file of trusted certificate authorities %1 holds no certificate in PEM form, so it cannot be used.</source>
        <translation>O arquivo de autoridades certificadoras confiáveis %1 não contém nenhum certificado no formato PEM, por isso não pode ser usado.</translation>
    </message>
    <message>
        <source>The system&apos;s trusted certificate authorities could not be used.</source>
        <translation>Não foi possível usar as autoridades certificadoras confiáveis do sistema.</translation>
    </message>
    <message>
        <source>A certificate in the file of trusted certificate authorities %1 is damaged or cut short, so the file cannot be used.</source>
        <translation>Um certificado do arquivo de autoridades certificadoras confiáveis %1 está danificado ou incompleto, por isso o arquivo não pode ser usado.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: another program held the lock file %1 for more than %2 seconds.</source>
        <translation>O relatório foi recebido, mas a contagem de relatórios de hoje não foi atualizada: outro programa manteve o arquivo de bloqueio %1 por mais de %2 segundos.</translation>
    </message>
    <message>
        <source>The report was received, but today&apos;s count of reports was not updated: the wait for the lock file %1 was cancelled.</source>
        <translation>O relatório foi recebido, mas a contagem de relatórios de hoje não foi atualizada: a espera pelo arquivo de bloqueio %1 foi cancelada.</translation>
    </message>
    <message>
        <source>Technical detail:</source>
        <translation>Detalhe técnico:</translation>
    </message>
    <message numerus="yes">
        <source>%n more characters of the server&apos;s answer are not shown.</source>
        <translation>
            <numerusform>O restante da resposta do servidor não é exibido (%n caractere).</numerusform>
            <numerusform>O restante da resposta do servidor não é exibido (%n caracteres).</numerusform>
        </translation>
    </message>
    <message>
        <source>The start of the server&apos;s answer is in the details.</source>
        <translation>O início da resposta do servidor está nos detalhes.</translation>
    </message>
    <message>
        <source>The report was not compressed: the disk that holds %1 is nearly full.</source>
        <translation>O relatório não foi compactado: o disco que contém %1 está quase cheio.</translation>
    </message>
    <message>
        <source>The report was not compressed: the report file could not be read (%1).</source>
        <translation>O relatório não foi compactado: não foi possível ler o arquivo do relatório (%1).</translation>
    </message>
    <message>
        <source>The report was not compressed: no compressed copy could be written in %1 (%2).</source>
        <translation>O relatório não foi compactado: não foi possível gravar uma cópia compactada em %1 (%2).</translation>
    </message>
    <message>
        <source>Preparing the report...</source>
        <translation>Preparando o relatório...</translation>
    </message>
</context>
</TS>
