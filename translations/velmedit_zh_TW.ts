<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ArmyPage</name>
    <message>
        <source>城内</source>
        <translation>城內</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>城市</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>军团</source>
        <translation>軍團</translation>
    </message>
    <message>
        <source>太守</source>
        <translation>太守</translation>
    </message>
    <message>
        <source>城外</source>
        <translation>城外</translation>
    </message>
    <message>
        <source>将领</source>
        <translation>將領</translation>
    </message>
    <message>
        <source>双击按详细内容查找武将</source>
        <translation>雙擊按詳細內容查找武將</translation>
    </message>
    <message>
        <source>部队</source>
        <translation>部隊</translation>
    </message>
    <message>
        <source>兵力</source>
        <translation>兵力</translation>
    </message>
    <message>
        <source>基本</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>兵器</source>
        <translation>兵器</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>军势 %1.%2</source>
        <translation>軍勢 %1.%2</translation>
    </message>
    <message>
        <source>部队 %1</source>
        <translation>部隊 %1</translation>
    </message>
</context>
<context>
    <name>CardFile</name>
    <message>
        <source>找不到武将卡文件：
</source>
        <translation>找不到武將卡文件：
</translation>
    </message>
    <message>
        <source>“%1”大于 1 MB，不是武将卡。</source>
        <translation>“%1”大於 1 MB，不是武將卡。</translation>
    </message>
    <message>
        <source>无法读取武将卡文件：
</source>
        <translation>無法讀取武將卡文件：
</translation>
    </message>
    <message>
        <source>不能导入“%1”：
</source>
        <translation>不能導入“%1”：
</translation>
    </message>
    <message>
        <source>武将卡文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：
</source>
        <translation>武將卡文件已寫入，但無法同步它所在的文件夾，斷電時它可能丟失：
</translation>
    </message>
    <message>
        <source>无法写入武将卡文件：
</source>
        <translation>無法寫入武將卡文件：
</translation>
    </message>
    <message>
        <source>武将</source>
        <translation>武將</translation>
    </message>
</context>
<context>
    <name>CityPage</name>
    <message>
        <source>城市</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>规模</source>
        <translation>規模</translation>
    </message>
    <message>
        <source>军团</source>
        <translation>軍團</translation>
    </message>
    <message>
        <source>太守</source>
        <translation>太守</translation>
    </message>
    <message>
        <source>人口</source>
        <translation>人口</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>势力</source>
        <translation>勢力</translation>
    </message>
    <message>
        <source>双击按详细内容查找武将</source>
        <translation>雙擊按詳細內容查找武將</translation>
    </message>
    <message>
        <source>内政全满</source>
        <translation>內政全滿</translation>
    </message>
    <message>
        <source>转到部队修改--&gt;</source>
        <translation>轉到部隊修改--&gt;</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>城市 %1.%2</source>
        <translation>城市 %1.%2</translation>
    </message>
</context>
<context>
    <name>CorpsChooser</name>
    <message>
        <source>无</source>
        <translation>無</translation>
    </message>
</context>
<context>
    <name>ForcePage</name>
    <message>
        <source>势力 %1.%2</source>
        <translation>勢力 %1.%2</translation>
    </message>
    <message>
        <source>外交 %1 → %2</source>
        <translation>外交 %1 → %2</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>友好全满</source>
        <translation>友好全滿</translation>
    </message>
    <message>
        <source>全部同盟</source>
        <translation>全部同盟</translation>
    </message>
    <message>
        <source>请选择两个势力</source>
        <translation>請選擇兩個勢力</translation>
    </message>
    <message>
        <source>交换势力</source>
        <translation>交換勢力</translation>
    </message>
    <message>
        <source>交换颜色</source>
        <translation>交換顏色</translation>
    </message>
    <message>
        <source>新建势力</source>
        <translation>新建勢力</translation>
    </message>
    <message>
        <source>删除势力</source>
        <translation>刪除勢力</translation>
    </message>
    <message>
        <source>此颜色已经有人使用</source>
        <translation>此顏色已經有人使用</translation>
    </message>
    <message>
        <source>请换一种颜色</source>
        <translation>請換一種顏色</translation>
    </message>
    <message>
        <source>请选择君主</source>
        <translation>請選擇君主</translation>
    </message>
    <message>
        <source>建立新势力，需选择一种颜色</source>
        <translation>建立新勢力，需選擇一種顏色</translation>
    </message>
    <message>
        <source>50个军团都已使用，无法建立新势力</source>
        <translation>50個軍團都已使用，無法建立新勢力</translation>
    </message>
    <message>
        <source>该势力没有第一军团，无法更换君主</source>
        <translation>該勢力沒有第一軍團，無法更換君主</translation>
    </message>
    <message>
        <source>军团 %1</source>
        <translation>軍團 %1</translation>
    </message>
    <message>
        <source>新建军团</source>
        <translation>新建軍團</translation>
    </message>
    <message>
        <source>删除军团</source>
        <translation>刪除軍團</translation>
    </message>
    <message>
        <source>不能删除</source>
        <translation>不能刪除</translation>
    </message>
    <message>
        <source>删除第一军团请直接删除势力</source>
        <translation>刪除第一軍團請直接刪除勢力</translation>
    </message>
    <message>
        <source>请选择军团所属的势力和军团长</source>
        <translation>請選擇軍團所屬的勢力和軍團長</translation>
    </message>
    <message>
        <source>第一军团不能改属其他势力</source>
        <translation>第一軍團不能改屬其他勢力</translation>
    </message>
    <message>
        <source>无</source>
        <translation>無</translation>
    </message>
    <message>
        <source>势力</source>
        <translation>勢力</translation>
    </message>
    <message>
        <source>基本</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>君主</source>
        <translation>君主</translation>
    </message>
    <message>
        <source>官位</source>
        <translation>官位</translation>
    </message>
    <message>
        <source>国号</source>
        <translation>國號</translation>
    </message>
    <message>
        <source>从属于</source>
        <translation>從屬於</translation>
    </message>
    <message>
        <source>放浪</source>
        <translation>放浪</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>城市</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>金</source>
        <translation>金</translation>
    </message>
    <message>
        <source>粮</source>
        <translation>糧</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>外交</source>
        <translation>外交</translation>
    </message>
    <message>
        <source>%1 友好度</source>
        <translation>%1 友好度</translation>
    </message>
    <message>
        <source>同盟</source>
        <translation>同盟</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>&lt;--交换颜色--&gt;</source>
        <translation>&lt;--交換顏色--&gt;</translation>
    </message>
    <message>
        <source>势力一</source>
        <translation>勢力一</translation>
    </message>
    <message>
        <source>势力二</source>
        <translation>勢力二</translation>
    </message>
    <message>
        <source>军团</source>
        <translation>軍團</translation>
    </message>
    <message>
        <source>军团长</source>
        <translation>軍團長</translation>
    </message>
    <message>
        <source>所属</source>
        <translation>所屬</translation>
    </message>
    <message>
        <source>方针</source>
        <translation>方針</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>目標</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>=同盟=</source>
        <translation>=同盟=</translation>
    </message>
</context>
<context>
    <name>FortPage</name>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>地域</source>
        <translation>地域</translation>
    </message>
    <message>
        <source>建筑</source>
        <translation>建築</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>所属</source>
        <translation>所屬</translation>
    </message>
    <message>
        <source>设施</source>
        <translation>設施</translation>
    </message>
    <message>
        <source>地域 %1.%2</source>
        <translation>地域 %1.%2</translation>
    </message>
</context>
<context>
    <name>ItemPage</name>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>寶物</translation>
    </message>
    <message>
        <source>拥有者</source>
        <translation>擁有者</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>此人获得所有物品</source>
        <translation>此人獲得所有物品</translation>
    </message>
    <message>
        <source>此人获得所有此类物品</source>
        <translation>此人獲得所有此類物品</translation>
    </message>
    <message>
        <source>此人获得无人物品</source>
        <translation>此人獲得無人物品</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>种类</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>宝物 %1.%2</source>
        <translation>寶物 %1.%2</translation>
    </message>
    <message>
        <source>请选择一个武将</source>
        <translation>請選擇一個武將</translation>
    </message>
    <message>
        <source>无</source>
        <translation>無</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>简体中文</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>无法保存语言的选择：设置无法写入。</source>
        <translation>無法保存語言的選擇：設置無法寫入。</translation>
    </message>
    <message>
        <source>存档修改器重新启动后改用所选的语言。现在重新启动吗？</source>
        <translation>存檔修改器重新啟動後改用所選的語言。現在重新啟動嗎？</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>語言(&amp;L)</translation>
    </message>
</context>
<context>
    <name>OutsidePicture</name>
    <message>
        <source>剪贴板中的图片</source>
        <translation>剪貼板中的圖片</translation>
    </message>
    <message>
        <source>拖入的图片</source>
        <translation>拖入的圖片</translation>
    </message>
    <message>
        <source>编辑器不从网上下载图片：
%1

请先把图片保存到电脑上，再导入那个文件；或者在浏览器中复制图片，再在这里粘贴。</source>
        <translation>編輯器不從網上下載圖片：
%1

請先把圖片保存到電腦上，再導入那個文件；或者在瀏覽器中複製圖片，再在這裡粘貼。</translation>
    </message>
    <message>
        <source>剪贴板中没有图片。

请先复制一张图片或一个图片文件，再粘贴。</source>
        <translation>剪貼板中沒有圖片。

請先複製一張圖片或一個圖片文件，再粘貼。</translation>
    </message>
    <message>
        <source>拖入的内容中没有图片，也没有图片文件。</source>
        <translation>拖入的內容中沒有圖片，也沒有圖片文件。</translation>
    </message>
</context>
<context>
    <name>PackFile</name>
    <message>
        <source>找不到武将包文件：
</source>
        <translation>找不到武將包文件：
</translation>
    </message>
    <message>
        <source>“%1”大于 %2 MB，不是武将包。</source>
        <translation>“%1”大於 %2 MB，不是武將包。</translation>
    </message>
    <message>
        <source>无法读取武将包文件：
</source>
        <translation>無法讀取武將包文件：
</translation>
    </message>
    <message>
        <source>不能导入“%1”：
</source>
        <translation>不能導入“%1”：
</translation>
    </message>
    <message>
        <source>武将包文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：
</source>
        <translation>武將包文件已寫入，但無法同步它所在的文件夾，斷電時它可能丟失：
</translation>
    </message>
    <message>
        <source>无法写入武将包文件：
</source>
        <translation>無法寫入武將包文件：
</translation>
    </message>
</context>
<context>
    <name>PersonPage</name>
    <message>
        <source>这名武将还有未确认的修改，它们不会写入武将卡。仍然导出吗？</source>
        <translation>這名武將還有未確認的修改，它們不會寫入武將卡。仍然導出嗎？</translation>
    </message>
    <message>
        <source>导出武将卡</source>
        <translation>導出武將卡</translation>
    </message>
    <message>
        <source>武将卡 (*.tnhcard)</source>
        <translation>武將卡 (*.tnhcard)</translation>
    </message>
    <message>
        <source>已把武将 %1 导出为武将卡：
%2%3</source>
        <translation>已把武將 %1 導出為武將卡：
%2%3</translation>
    </message>
    <message>
        <source>
（没有游戏的头像文件，武将卡中只有头像编号，没有图片。）</source>
        <translation>
（沒有遊戲的頭像文件，武將卡中只有頭像編號，沒有圖片。）</translation>
    </message>
    <message>
        <source>导入武将卡</source>
        <translation>導入武將卡</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>这名武将还有未确认的修改，导入武将卡后它们将被放弃。继续吗？</source>
        <translation>這名武將還有未確認的修改，導入武將卡後它們將被放棄。繼續嗎？</translation>
    </message>
    <message>
        <source>当前武将</source>
        <translation>當前武將</translation>
    </message>
    <message>
        <source>单击选择头像</source>
        <translation>單擊選擇頭像</translation>
    </message>
    <message>
        <source>选择头像</source>
        <translation>選擇頭像</translation>
    </message>
    <message>
        <source>音</source>
        <translation>音</translation>
    </message>
    <message>
        <source>导出武将卡…</source>
        <translation>導出武將卡…</translation>
    </message>
    <message>
        <source>把这名武将（能力、特技、名字、头像）存成武将卡，带到别的存档</source>
        <translation>把這名武將（能力、特技、名字、頭像）存成武將卡，帶到別的存檔</translation>
    </message>
    <message>
        <source>导入武将卡…</source>
        <translation>導入武將卡…</translation>
    </message>
    <message>
        <source>把武将卡导入到这名武将身上（先预览）；也可以把武将卡拖到窗口上</source>
        <translation>把武將卡導入到這名武將身上（先預覽）；也可以把武將卡拖到窗口上</translation>
    </message>
    <message>
        <source>基本</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>是</source>
        <translation>是</translation>
    </message>
    <message>
        <source>否</source>
        <translation>否</translation>
    </message>
    <message>
        <source>未成年</source>
        <translation>未成年</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>死亡</source>
        <translation>死亡</translation>
    </message>
    <message>
        <source>出场</source>
        <translation>出場</translation>
    </message>
    <message>
        <source>生死</source>
        <translation>生死</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>性別</translation>
    </message>
    <message>
        <source>理想</source>
        <translation>理想</translation>
    </message>
    <message>
        <source>冷静</source>
        <translation>冷靜</translation>
    </message>
    <message>
        <source>物欲</source>
        <translation>物慾</translation>
    </message>
    <message>
        <source>饮酒</source>
        <translation>飲酒</translation>
    </message>
    <message>
        <source>关心</source>
        <translation>關心</translation>
    </message>
    <message>
        <source>性格</source>
        <translation>性格</translation>
    </message>
    <message>
        <source>所属</source>
        <translation>所屬</translation>
    </message>
    <message>
        <source>关系</source>
        <translation>關係</translation>
    </message>
    <message>
        <source>特技</source>
        <translation>特技</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>私兵确认修改</source>
        <translation>私兵確認修改</translation>
    </message>
    <message>
        <source>私兵撤消修改</source>
        <translation>私兵撤消修改</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>全部技能</source>
        <translation>全部技能</translation>
    </message>
    <message>
        <source>能力全满</source>
        <translation>能力全滿</translation>
    </message>
    <message>
        <source>所有亲密度最高</source>
        <translation>所有親密度最高</translation>
    </message>
    <message>
        <source>所有武将老不死</source>
        <translation>所有武將老不死</translation>
    </message>
    <message>
        <source>所有武将复活</source>
        <translation>所有武將復活</translation>
    </message>
    <message>
        <source>当前武将：%1</source>
        <translation>當前武將：%1</translation>
    </message>
    <message>
        <source>武将 %1</source>
        <translation>武將 %1</translation>
    </message>
    <message>
        <source>%1 私兵</source>
        <translation>%1 私兵</translation>
    </message>
</context>
<context>
    <name>PersonSearchPage</name>
    <message>
        <source>请选择你要修改的武将</source>
        <translation>請選擇你要修改的武將</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>五维</source>
        <translation>五維</translation>
    </message>
    <message>
        <source>亲密</source>
        <translation>親密</translation>
    </message>
    <message>
        <source>军团</source>
        <translation>軍團</translation>
    </message>
    <message>
        <source>城市</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>登场</source>
        <translation>登場</translation>
    </message>
    <message>
        <source>出生年</source>
        <translation>出生年</translation>
    </message>
    <message>
        <source>登场年</source>
        <translation>登場年</translation>
    </message>
    <message>
        <source>死亡年</source>
        <translation>死亡年</translation>
    </message>
    <message>
        <source>输入一项或多项值以查找武将</source>
        <translation>輸入一項或多項值以查找武將</translation>
    </message>
    <message>
        <source>统</source>
        <translation>統</translation>
    </message>
    <message>
        <source>武</source>
        <translation>武</translation>
    </message>
    <message>
        <source>智</source>
        <translation>智</translation>
    </message>
    <message>
        <source>政</source>
        <translation>政</translation>
    </message>
    <message>
        <source>魅</source>
        <translation>魅</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>跳转--&gt;</source>
        <translation>跳轉--&gt;</translation>
    </message>
    <message>
        <source>太守</source>
        <translation>太守</translation>
    </message>
    <message>
        <source>家族</source>
        <translation>家族</translation>
    </message>
    <message>
        <source>父亲</source>
        <translation>父親</translation>
    </message>
    <message>
        <source>母亲</source>
        <translation>母親</translation>
    </message>
    <message>
        <source>配偶</source>
        <translation>配偶</translation>
    </message>
    <message>
        <source>兄弟</source>
        <translation>兄弟</translation>
    </message>
    <message>
        <source>仇人</source>
        <translation>仇人</translation>
    </message>
    <message>
        <source>拥有者</source>
        <translation>擁有者</translation>
    </message>
    <message>
        <source>武将</source>
        <translation>武將</translation>
    </message>
    <message>
        <source>将领</source>
        <translation>將領</translation>
    </message>
    <message>
        <source>君主</source>
        <translation>君主</translation>
    </message>
    <message>
        <source>军团长</source>
        <translation>軍團長</translation>
    </message>
    <message>
        <source>正在为 %1 选择武将：双击一行，Esc 取消</source>
        <translation>正在為 %1 選擇武將：雙擊一行，Esc 取消</translation>
    </message>
    <message>
        <source>返回选择--&gt;</source>
        <translation>返回選擇--&gt;</translation>
    </message>
    <message>
        <source>修改此人--&gt;</source>
        <translation>修改此人--&gt;</translation>
    </message>
</context>
<context>
    <name>PlayerPage</name>
    <message>
        <source>战斗</source>
        <translation>戰鬥</translation>
    </message>
    <message>
        <source>一骑</source>
        <translation>一騎</translation>
    </message>
    <message>
        <source>舌战</source>
        <translation>舌戰</translation>
    </message>
    <message>
        <source>当前控制武将：</source>
        <translation>當前控制武將：</translation>
    </message>
    <message>
        <source>武将</source>
        <translation>武將</translation>
    </message>
    <message>
        <source>时间：年</source>
        <translation>時間：年</translation>
    </message>
    <message>
        <source>月</source>
        <translation>月</translation>
    </message>
    <message>
        <source>日</source>
        <translation>日</translation>
    </message>
    <message>
        <source>时间 年</source>
        <translation>時間 年</translation>
    </message>
    <message>
        <source>时间 月</source>
        <translation>時間 月</translation>
    </message>
    <message>
        <source>时间 日</source>
        <translation>時間 日</translation>
    </message>
    <message>
        <source>回到剧本开始</source>
        <translation>回到劇本開始</translation>
    </message>
    <message>
        <source>所有城市置入间谍</source>
        <translation>所有城市置入間諜</translation>
    </message>
    <message>
        <source>纪录</source>
        <translation>紀錄</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>撤销修改</source>
        <translation>撤銷修改</translation>
    </message>
    <message>
        <source>全满</source>
        <translation>全滿</translation>
    </message>
    <message>
        <source>玩家控制武将%1</source>
        <translation>玩家控制武將%1</translation>
    </message>
    <message>
        <source>玩家 %1</source>
        <translation>玩家 %1</translation>
    </message>
    <message>
        <source>无效时间</source>
        <translation>無效時間</translation>
    </message>
</context>
<context>
    <name>ProgramInfo</name>
    <message>
        <source>velmedit %1（Qt %2）</source>
        <translation>velmedit %1（Qt %2）</translation>
    </message>
    <message>
        <source>本程序依 GNU GPL 3.0 或更高版本发布；随附的 Qt 依 LGPL 3.0，MinGW-w64 运行库依 GCC 运行库例外与 winpthreads 的许可。许可证全文见：%1</source>
        <translation>本程序依 GNU GPL 3.0 或更高版本發佈；隨附的 Qt 依 LGPL 3.0，MinGW-w64 運行庫依 GCC 運行庫例外與 winpthreads 的許可。許可證全文見：%1</translation>
    </message>
    <message>
        <source>本程序依 GNU GPL 3.0 或更高版本发布。许可证见：%1</source>
        <translation>本程序依 GNU GPL 3.0 或更高版本發佈。許可證見：%1</translation>
    </message>
</context>
<context>
    <name>SaveDocument</name>
    <message>
        <source>确认修改</source>
        <translation>確認修改</translation>
    </message>
    <message>
        <source>已确认：%1</source>
        <translation>已確認：%1</translation>
    </message>
    <message>
        <source>已执行：%1</source>
        <translation>已執行：%1</translation>
    </message>
    <message>
        <source>已执行：%1：%2</source>
        <translation>已執行：%1：%2</translation>
    </message>
    <message>
        <source>%1 — 没有改动</source>
        <translation>%1 — 沒有改動</translation>
    </message>
    <message>
        <source>%1 — 与存档相同（Ctrl+Z 撤销）</source>
        <translation>%1 — 與存檔相同（Ctrl+Z 撤銷）</translation>
    </message>
    <message>
        <source>%1 — 尚未保存（Ctrl+S 保存，Ctrl+Z 撤销）</source>
        <translation>%1 — 尚未保存（Ctrl+S 保存，Ctrl+Z 撤銷）</translation>
    </message>
</context>
<context>
    <name>TForm_Batch</name>
    <message>
        <source>批量修改</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>例：所属势力=3 生死=正常 统率&lt;60（空：全部）</source>
        <translation>例：所屬勢力=3 生死=正常 統率&lt;60（空：全部）</translation>
    </message>
    <message>
        <source>例：忠诚=100 统率+10</source>
        <translation>例：忠誠=100 統率+10</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>执行</source>
        <translation>執行</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>對象</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>原值</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>插入项目</source>
        <translation>插入項目</translation>
    </message>
    <message>
        <source>插入值</source>
        <translation>插入值</translation>
    </message>
    <message>
        <source>条件</source>
        <translation>條件</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>记录本身的编号（武将 17 的序号是 17），只用于条件</source>
        <translation>記錄本身的編號（武將 17 的序號是 17），只用於條件</translation>
    </message>
    <message>
        <source>符合条件的%1：%2</source>
        <translation>符合條件的%1：%2</translation>
    </message>
    <message>
        <source>%1 %2 个</source>
        <translation>%1 %2 個</translation>
    </message>
</context>
<context>
    <name>TForm_Changes</name>
    <message>
        <source>查看修改（%1 处修改）</source>
        <translation>查看修改（%1 處修改）</translation>
    </message>
    <message>
        <source>保存前查看修改（%1 处修改）</source>
        <translation>保存前查看修改（%1 處修改）</translation>
    </message>
    <message>
        <source>与 %1 比较（%2 处不同）</source>
        <translation>與 %1 比較（%2 處不同）</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>對象</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>原值</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>采用所选</source>
        <translation>採用所選</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>TForm_ExportPack</name>
    <message>
        <source>导出武将包</source>
        <translation>導出武將包</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>全不選</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>導出…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>条件（与批量修改的条件相同，如 序号≥650 序号≤759、所属势力=3）：</source>
        <translation>條件（與批量修改的條件相同，如 序號≥650 序號≤759、所屬勢力=3）：</translation>
    </message>
    <message>
        <source>符合条件的武将（只导出打勾的）：</source>
        <translation>符合條件的武將（只導出打勾的）：</translation>
    </message>
    <message>
        <source>武将包名称：</source>
        <translation>武將包名稱：</translation>
    </message>
    <message>
        <source>（空位）</source>
        <translation>（空位）</translation>
    </message>
    <message>
        <source>已选 %1 人（共 %2 人）</source>
        <translation>已選 %1 人（共 %2 人）</translation>
    </message>
    <message>
        <source>武将包 (*.tnhpack)</source>
        <translation>武將包 (*.tnhpack)</translation>
    </message>
    <message>
        <source>条件</source>
        <translation>條件</translation>
    </message>
</context>
<context>
    <name>TForm_Help</name>
    <message>
        <source>天衡</source>
        <translation>天衡</translation>
    </message>
    <message>
        <source>存档</source>
        <translation>存檔</translation>
    </message>
    <message>
        <source>关于--天衡录存档修改器V0.8.3--作者：墨羽生</source>
        <translation>關於--天衡錄存檔修改器V0.8.3--作者：墨羽生</translation>
    </message>
    <message>
        <source>--== 天衡录 存档修改器 V0.8.3 ==--</source>
        <translation>--== 天衡錄 存檔修改器 V0.8.3 ==--</translation>
    </message>
    <message>
        <source>本修改器由</source>
        <translation>本修改器由</translation>
    </message>
    <message>
        <source>听涛文化论坛</source>
        <translation>聽濤文化論壇</translation>
    </message>
    <message>
        <source>友情提供</source>
        <translation>友情提供</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>使用說明</translation>
    </message>
    <message>
        <source>天衡录 专区</source>
        <translation>天衡錄 專區</translation>
    </message>
    <message>
        <source>同时推出可以用中文输入、可显示头像版</source>
        <translation>同時推出可以用中文輸入、可顯示頭像版</translation>
    </message>
    <message>
        <source>天衡录 存档修改器 V0.8.3</source>
        <translation>天衡錄 存檔修改器 V0.8.3</translation>
    </message>
    <message>
        <source>简体&amp;繁体版</source>
        <translation>簡體&amp;繁體版</translation>
    </message>
    <message>
        <source>。。。单击或安任意键进入修改。。。</source>
        <translation>。。。單擊或安任意鍵進入修改。。。</translation>
    </message>
    <message>
        <source>最新更新：</source>
        <translation>最新更新：</translation>
    </message>
    <message>
        <source>进化版，改善了界面，完成了大部分功能</source>
        <translation>進化版，改善了界面，完成了大部分功能</translation>
    </message>
    <message>
        <source>近期预定更新：</source>
        <translation>近期預定更新：</translation>
    </message>
    <message>
        <source>增加易用性，剩下的看看大家的要求吧</source>
        <translation>增加易用性，剩下的看看大家的要求吧</translation>
    </message>
    <message>
        <source>鸣谢：</source>
        <translation>鳴謝：</translation>
    </message>
    <message>
        <source>帮助整理物品、城市、人名等数据的</source>
        <translation>幫助整理物品、城市、人名等數據的</translation>
    </message>
    <message>
        <source>两位网友</source>
        <translation>兩位網友</translation>
    </message>
    <message>
        <source>更新版本下载以及建议、Bug的提出</source>
        <translation>更新版本下載以及建議、Bug的提出</translation>
    </message>
    <message>
        <source>请到</source>
        <translation>請到</translation>
    </message>
    <message>
        <source>本程序附带的使用说明</source>
        <translation>本程序附帶的使用說明</translation>
    </message>
    <message>
        <source>作者：</source>
        <translation>作者：</translation>
    </message>
    <message>
        <source>墨羽生</source>
        <translation>墨羽生</translation>
    </message>
    <message>
        <source>2004年7月18日</source>
        <translation>2004年7月18日</translation>
    </message>
    <message>
        <source>:/guide/guide.html</source>
        <extracomment>The guide in this language, a file of src/resources/guide.qrc.</extracomment>
        <translation>:/guide/guide_zh_TW.html</translation>
    </message>
</context>
<context>
    <name>TForm_ImportCard</name>
    <message>
        <source>导入武将卡</source>
        <translation>導入武將卡</translation>
    </message>
    <message>
        <source>武将卡“%1” → 武将 %2</source>
        <translation>武將卡“%1” → 武將 %2</translation>
    </message>
    <message>
        <source>头像</source>
        <translation>頭像</translation>
    </message>
    <message>
        <source>保留原头像</source>
        <translation>保留原頭像</translation>
    </message>
    <message>
        <source>使用卡中的头像编号 %1</source>
        <translation>使用卡中的頭像編號 %1</translation>
    </message>
    <message>
        <source>使用卡中的头像编号（卡中没有）</source>
        <translation>使用卡中的頭像編號（卡中沒有）</translation>
    </message>
    <message>
        <source>把卡中的图片写入头像：</source>
        <translation>把卡中的圖片寫入頭像：</translation>
    </message>
    <message>
        <source>这张武将卡不带头像图片</source>
        <translation>這張武將卡不帶頭像圖片</translation>
    </message>
    <message>
        <source>没有打开游戏的头像文件</source>
        <translation>沒有打開遊戲的頭像文件</translation>
    </message>
    <message>
        <source>选择头像…</source>
        <translation>選擇頭像…</translation>
    </message>
    <message>
        <source>原头像</source>
        <translation>原頭像</translation>
    </message>
    <message>
        <source>新头像</source>
        <translation>新頭像</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>（按卡中的名字分出姓和名，可以修改）</source>
        <translation>（按卡中的名字分出姓和名，可以修改）</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>原值</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>導入</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>将要改变的数值（只改变这名武将本人的数值；所在城市、所属、关系、身份、忠诚等不变）：</source>
        <translation>將要改變的數值（只改變這名武將本人的數值；所在城市、所屬、關係、身份、忠誠等不變）：</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>（無）</translation>
    </message>
    <message>
        <source>不导入：</source>
        <translation>不導入：</translation>
    </message>
    <message>
        <source>（没有改变）</source>
        <translation>（沒有改變）</translation>
    </message>
    <message>
        <source>请按“选择头像…”选出要写入的头像（未使用的头像排在前面）。</source>
        <translation>請按“選擇頭像…”選出要寫入的頭像（未使用的頭像排在前面）。</translation>
    </message>
    <message>
        <source>卡中的图片将写入游戏的头像文件，成为头像 %1。写入头像文件不能用“撤销”收回（可在选择头像中用“恢复原图”复原）；武将的头像编号可以撤销。</source>
        <translation>卡中的圖片將寫入遊戲的頭像文件，成為頭像 %1。寫入頭像文件不能用“撤銷”收回（可在選擇頭像中用“恢復原圖”復原）；武將的頭像編號可以撤銷。</translation>
    </message>
    <message>
        <source>这张武将卡不带头像图片。</source>
        <translation>這張武將卡不帶頭像圖片。</translation>
    </message>
    <message>
        <source>请先按“选择头像…”选出要写入卡中图片的头像。</source>
        <translation>請先按“選擇頭像…”選出要寫入卡中圖片的頭像。</translation>
    </message>
    <message>
        <source>头像 %1 正被 %2 名武将使用：%3。导入后他们的头像也会改变。</source>
        <translation>頭像 %1 正被 %2 名武將使用：%3。導入後他們的頭像也會改變。</translation>
    </message>
</context>
<context>
    <name>TForm_ImportPack</name>
    <message>
        <source>导入武将包</source>
        <translation>導入武將包</translation>
    </message>
    <message>
        <source>武将包“%1”：%2 名武将。默认导入到空的新武将位置（650～759），可以在“导入到”中改为其他武将。</source>
        <translation>武將包“%1”：%2 名武將。默認導入到空的新武將位置（650～759），可以在“導入到”中改為其他武將。</translation>
    </message>
    <message>
        <source>武将卡</source>
        <translation>武將卡</translation>
    </message>
    <message>
        <source>导入到</source>
        <translation>導入到</translation>
    </message>
    <message>
        <source>目标原来是</source>
        <translation>目標原來是</translation>
    </message>
    <message>
        <source>原头像</source>
        <translation>原頭像</translation>
    </message>
    <message>
        <source>新头像</source>
        <translation>新頭像</translation>
    </message>
    <message>
        <source>写入头像</source>
        <translation>寫入頭像</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>第 %1 张导入到的武将序号</source>
        <translation>第 %1 張導入到的武將序號</translation>
    </message>
    <message>
        <source>按“导入”后，这些修改作为一步记入，可用“撤销”（Ctrl+Z）收回。头像图片写入游戏的头像文件，这不能用“撤销”收回：头像文件原来的样子保存在 %1，可在选择头像中用“恢复原图”复原。</source>
        <translation>按“導入”後，這些修改作為一步記入，可用“撤銷”（Ctrl+Z）收回。頭像圖片寫入遊戲的頭像文件，這不能用“撤銷”收回：頭像文件原來的樣子保存在 %1，可在選擇頭像中用“恢復原圖”復原。</translation>
    </message>
    <message>
        <source>按“导入”后，这些修改作为一步记入，可用“撤销”（Ctrl+Z）收回。没有打开游戏的头像文件：武将包中的头像图片不导入，武将的头像保持不变。</source>
        <translation>按“導入”後，這些修改作為一步記入，可用“撤銷”（Ctrl+Z）收回。沒有打開遊戲的頭像文件：武將包中的頭像圖片不導入，武將的頭像保持不變。</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>導入</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>（空位）</source>
        <translation>（空位）</translation>
    </message>
    <message>
        <source>头像不变</source>
        <translation>頭像不變</translation>
    </message>
    <message>
        <source>卡中没有头像图片，头像不变</source>
        <translation>卡中沒有頭像圖片，頭像不變</translation>
    </message>
    <message>
        <source>不导入%1 %2：%3</source>
        <translation>不導入%1 %2：%3</translation>
    </message>
    <message>
        <source>%1 人</source>
        <translation>%1 人</translation>
    </message>
</context>
<context>
    <name>TForm_ImportPic</name>
    <message>
        <source>导入图片</source>
        <translation>導入圖片</translation>
    </message>
    <message>
        <source>写入头像</source>
        <translation>寫入頭像</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>拖动绿框选取头像的部分，拖动右下角或滚动滚轮改变大小；
方向键移动，Shift+方向键改变大小。</source>
        <translation>拖動綠框選取頭像的部分，拖動右下角或滾動滾輪改變大小；
方向鍵移動，Shift+方向鍵改變大小。</translation>
    </message>
    <message>
        <source>预览（256 色）：</source>
        <translation>預覽（256 色）：</translation>
    </message>
    <message>
        <source>写入头像编号：</source>
        <translation>寫入頭像編號：</translation>
    </message>
    <message>
        <source>%1 种颜色；选取 %2 × %3，位置 %4, %5</source>
        <translation>%1 種顏色；選取 %2 × %3，位置 %4, %5</translation>
    </message>
    <message>
        <source>头像 %1 正被 %2 名武将使用：%3。导入后他们的头像也会改变。</source>
        <translation>頭像 %1 正被 %2 名武將使用：%3。導入後他們的頭像也會改變。</translation>
    </message>
</context>
<context>
    <name>TForm_InstallDir</name>
    <message>
        <source>选择天衡录的安装目录</source>
        <translation>選擇天衡錄的安裝目錄</translation>
    </message>
    <message>
        <source>请选择天衡录的安装目录（包含 grp 文件夹）</source>
        <translation>請選擇天衡錄的安裝目錄（包含 grp 文件夾）</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>確  定</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>取 消</translation>
    </message>
    <message>
        <source>无法创建配置文件</source>
        <translation>無法創建配置文件</translation>
    </message>
</context>
<context>
    <name>TForm_Main</name>
    <message>
        <source>无法保存选项：设置文件夹不可写。</source>
        <translation>無法保存選項：設置文件夾不可寫。</translation>
    </message>
    <message>
        <source>与其它存档比较</source>
        <translation>與其它存檔比較</translation>
    </message>
    <message>
        <source>天衡录存档文件及备份 (Save???.tnh Save???.tnh.bak)</source>
        <translation>天衡錄存檔文件及備份 (Save???.tnh Save???.tnh.bak)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>无法读取存档文件：
%1

%2</source>
        <translation>無法讀取存檔文件：
%1

%2</translation>
    </message>
    <message>
        <source>所选的项目不写入存档，没有采用。</source>
        <translation>所選的項目不寫入存檔，沒有采用。</translation>
    </message>
    <message>
        <source>采用其它存档的值</source>
        <translation>採用其它存檔的值</translation>
    </message>
    <message>
        <source>%1 项</source>
        <translation>%1 項</translation>
    </message>
    <message>
        <source>已导出武将包：%1 人 → %2</source>
        <translation>已導出武將包：%1 人 → %2</translation>
    </message>
    <message>
        <source>导入武将包</source>
        <translation>導入武將包</translation>
    </message>
    <message>
        <source>武将包 (*.tnhpack)</source>
        <translation>武將包 (*.tnhpack)</translation>
    </message>
    <message>
        <source>请先打开存档，再导入武将包。</source>
        <translation>請先打開存檔，再導入武將包。</translation>
    </message>
    <message>
        <source>不能导入“%1”：
%2</source>
        <translation>不能導入“%1”：
%2</translation>
    </message>
    <message>
        <source>找不到存档文件：
%1

已将它从最近打开的列表中移除。</source>
        <translation>找不到存檔文件：
%1

已將它從最近打開的列表中移除。</translation>
    </message>
    <message>
        <source>请先打开存档，再把武将卡拖到要导入的武将的页面上。</source>
        <translation>請先打開存檔，再把武將卡拖到要導入的武將的頁面上。</translation>
    </message>
    <message>
        <source>天衡录 存档修改器 V0.8.3--听涛文化论坛--墨羽生</source>
        <translation>天衡錄 存檔修改器 V0.8.3--聽濤文化論壇--墨羽生</translation>
    </message>
    <message>
        <source> 玩家武将修改 </source>
        <translation> 玩家武將修改 </translation>
    </message>
    <message>
        <source>   武将查找   </source>
        <translation>   武將查找   </translation>
    </message>
    <message>
        <source>   武将修改   </source>
        <translation>   武將修改   </translation>
    </message>
    <message>
        <source>  宝物修改  </source>
        <translation>  寶物修改  </translation>
    </message>
    <message>
        <source>  城市修改   </source>
        <translation>  城市修改   </translation>
    </message>
    <message>
        <source>势力&amp;&amp;军团</source>
        <translation>勢力&amp;&amp;軍團</translation>
    </message>
    <message>
        <source>部队&amp;&amp;军势</source>
        <translation>部隊&amp;&amp;軍勢</translation>
    </message>
    <message>
        <source>  地域修改  </source>
        <translation>  地域修改  </translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>打开存档(&amp;O)</source>
        <translation>打開存檔(&amp;O)</translation>
    </message>
    <message>
        <source>重新载入(&amp;R)</source>
        <translation>重新載入(&amp;R)</translation>
    </message>
    <message>
        <source>保存存档(&amp;S)</source>
        <translation>保存存檔(&amp;S)</translation>
    </message>
    <message>
        <source>最近打开(&amp;J)</source>
        <translation>最近打開(&amp;J)</translation>
    </message>
    <message>
        <source>保存前查看修改</source>
        <translation>保存前查看修改</translation>
    </message>
    <message>
        <source>与其它存档比较(&amp;C)…</source>
        <translation>與其它存檔比較(&amp;C)…</translation>
    </message>
    <message>
        <source>恢复备份(&amp;B)…</source>
        <translation>恢復備份(&amp;B)…</translation>
    </message>
    <message>
        <source>导出武将包…</source>
        <translation>導出武將包…</translation>
    </message>
    <message>
        <source>导入武将包…</source>
        <translation>導入武將包…</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>撤銷(&amp;U)</translation>
    </message>
    <message>
        <source>重做(&amp;Y)</source>
        <translation>重做(&amp;Y)</translation>
    </message>
    <message>
        <source>查看修改(&amp;V)…</source>
        <translation>查看修改(&amp;V)…</translation>
    </message>
    <message>
        <source>批量修改(&amp;B)…</source>
        <translation>批量修改(&amp;B)…</translation>
    </message>
    <message>
        <source>目录(&amp;D)</source>
        <translation>目錄(&amp;D)</translation>
    </message>
    <message>
        <source>设置安装目录(&amp;I)</source>
        <translation>設置安裝目錄(&amp;I)</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>關於(&amp;A)</translation>
    </message>
    <message>
        <source>关于存档修改器(&amp;H)</source>
        <translation>關於存檔修改器(&amp;H)</translation>
    </message>
    <message>
        <source>天衡录 存档修改器 V0.8--听涛文化论坛--墨羽生    当前存档：%1</source>
        <translation>天衡錄 存檔修改器 V0.8--聽濤文化論壇--墨羽生    當前存檔：%1</translation>
    </message>
    <message>
        <source>撤销 %1(&amp;U)</source>
        <translation>撤銷 %1(&amp;U)</translation>
    </message>
    <message>
        <source>重做 %1(&amp;Y)</source>
        <translation>重做 %1(&amp;Y)</translation>
    </message>
    <message>
        <source>已撤销：%1</source>
        <translation>已撤銷：%1</translation>
    </message>
    <message>
        <source>已重做：%1</source>
        <translation>已重做：%1</translation>
    </message>
    <message>
        <source>无法定位安装路径,可能无法显示头像!</source>
        <translation>無法定位安裝路徑,可能無法顯示頭像!</translation>
    </message>
    <message>
        <source>存档在天衡录的安装目录中，以后从这里读取头像：%1</source>
        <translation>存檔在天衡錄的安裝目錄中，以後從這裡讀取頭像：%1</translation>
    </message>
    <message>
        <source>存档在天衡录的安装目录中，本次从这里读取头像：%1（无法写入配置文件，下次启动时不会记得）</source>
        <translation>存檔在天衡錄的安裝目錄中，本次從這裡讀取頭像：%1（無法寫入配置文件，下次啟動時不會記得）</translation>
    </message>
    <message>
        <source>%1 页还有未确认的修改</source>
        <translation>%1 頁還有未確認的修改</translation>
    </message>
    <message>
        <source>是否放弃这些修改？</source>
        <translation>是否放棄這些修改？</translation>
    </message>
    <message>
        <source>放弃</source>
        <translation>放棄</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>不保存</translation>
    </message>
    <message>
        <source>天衡录存档文件 (Save???.tnh)</source>
        <translation>天衡錄存檔文件 (Save???.tnh)</translation>
    </message>
    <message>
        <source>无法打开存档文件：
%1

%2</source>
        <translation>無法打開存檔文件：
%1

%2</translation>
    </message>
    <message>
        <source>无法重新载入存档文件：
%1

%2</source>
        <translation>無法重新載入存檔文件：
%1

%2</translation>
    </message>
    <message>
        <source>无法保存到存档文件：
%1

%2

没有写入任何内容。</source>
        <translation>無法保存到存檔文件：
%1

%2

沒有寫入任何內容。</translation>
    </message>
    <message>
        <source>无法创建备份文件：
%1

是否在没有备份的情况下继续保存？</source>
        <translation>無法創建備份文件：
%1

是否在沒有備份的情況下繼續保存？</translation>
    </message>
    <message>
        <source>无法在备份历史中保存本次保存前的存档：
%1

是否继续保存？</source>
        <translation>無法在備份歷史中保存本次保存前的存檔：
%1

是否繼續保存？</translation>
    </message>
    <message>
        <source>保存失败：写入 %1 后读回的内容与应写入的不一致。</source>
        <translation>保存失敗：寫入 %1 後讀回的內容與應寫入的不一致。</translation>
    </message>
    <message>
        <source>保存失败：写入 %1 时出错。</source>
        <translation>保存失敗：寫入 %1 時出錯。</translation>
    </message>
    <message>
        <source>

保存前的存档保存在 %1 中。</source>
        <translation>

保存前的存檔保存在 %1 中。</translation>
    </message>
    <message>
        <source>

本次保存没有备份文件。</source>
        <translation>

本次保存沒有備份文件。</translation>
    </message>
    <message>
        <source>已保存 %1（备份：%2）</source>
        <translation>已保存 %1（備份：%2）</translation>
    </message>
    <message>
        <source>已保存 %1（未备份）</source>
        <translation>已保存 %1（未備份）</translation>
    </message>
    <message>
        <source>存档文件在载入后已被其它程序修改。</source>
        <translation>存檔文件在載入後已被其它程序修改。</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>覆蓋</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>重新載入</translation>
    </message>
    <message>
        <source>没有找到 %1 的备份。</source>
        <translation>沒有找到 %1 的備份。</translation>
    </message>
    <message>
        <source>用备份
%1
覆盖存档 %2 并重新载入？

当前的存档文件会先保存到备份历史中。</source>
        <translation>用備份
%1
覆蓋存檔 %2 並重新載入？

當前的存檔文件會先保存到備份歷史中。</translation>
    </message>
    <message>
        <source>无法读取备份文件，存档没有改变。</source>
        <translation>無法讀取備份文件，存檔沒有改變。</translation>
    </message>
    <message>
        <source>无法把当前存档保存到备份历史中，存档没有改变。</source>
        <translation>無法把當前存檔保存到備份歷史中，存檔沒有改變。</translation>
    </message>
    <message>
        <source>写入存档文件时出错，存档没有改变。</source>
        <translation>寫入存檔文件時出錯，存檔沒有改變。</translation>
    </message>
    <message>
        <source>已从备份恢复 %1</source>
        <translation>已從備份恢復 %1</translation>
    </message>
</context>
<context>
    <name>TForm_Restore</name>
    <message>
        <source>恢复备份</source>
        <translation>恢復備份</translation>
    </message>
    <message>
        <source>选择要恢复的备份（双击查看它与修改器中当前内容的不同之处）：</source>
        <translation>選擇要恢復的備份（雙擊查看它與修改器中當前內容的不同之處）：</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>不同项数</source>
        <translation>不同項數</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TfrmPic</name>
    <message>
        <source>选择头像</source>
        <translation>選擇頭像</translation>
    </message>
    <message>
        <source>转到</source>
        <translation>轉到</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>GO</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>尾页</source>
        <translation>尾頁</translation>
    </message>
    <message>
        <source>新武将</source>
        <translation>新武將</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>导入图片…</source>
        <translation>導入圖片…</translation>
    </message>
    <message>
        <source>粘贴图片</source>
        <translation>粘貼圖片</translation>
    </message>
    <message>
        <source>恢复原图</source>
        <translation>恢復原圖</translation>
    </message>
    <message>
        <source>全部恢复</source>
        <translation>全部恢復</translation>
    </message>
    <message>
        <source>导出图片…</source>
        <translation>導出圖片…</translation>
    </message>
    <message>
        <source>导出全部头像…</source>
        <translation>導出全部頭像…</translation>
    </message>
    <message>
        <source>也可以把图片文件拖到这里</source>
        <translation>也可以把圖片文件拖到這裡</translation>
    </message>
    <message>
        <source>导入剪贴板中的图片（Ctrl+V）；也可以把网页上的图片拖到这里</source>
        <translation>導入剪貼板中的圖片（Ctrl+V）；也可以把網頁上的圖片拖到這裡</translation>
    </message>
    <message>
        <source>只看未使用的</source>
        <translation>只看未使用的</translation>
    </message>
    <message>
        <source>%1 使用</source>
        <translation>%1 使用</translation>
    </message>
    <message>
        <source>抗议</source>
        <translation>抗議</translation>
    </message>
    <message>
        <source>不要点了！没看到我没有编号吗？</source>
        <translation>不要點了！沒看到我沒有編號嗎？</translation>
    </message>
    <message>
        <source>请先在“转到”框中填入要%1的头像编号。</source>
        <translation>請先在“轉到”框中填入要%1的頭像編號。</translation>
    </message>
    <message>
        <source>导入图片</source>
        <translation>導入圖片</translation>
    </message>
    <message>
        <source>图片 (%1)</source>
        <translation>圖片 (%1)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>把头像 %1 恢复为游戏原来的图片吗？</source>
        <translation>把頭像 %1 恢復為遊戲原來的圖片嗎？</translation>
    </message>
    <message>
        <source>把头像库中的全部头像恢复为游戏原来的图片吗？导入过的图片都将被替换。</source>
        <translation>把頭像庫中的全部頭像恢復為遊戲原來的圖片嗎？導入過的圖片都將被替換。</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>導出</translation>
    </message>
    <message>
        <source>无法从头像库读取头像 %1。</source>
        <translation>無法從頭像庫讀取頭像 %1。</translation>
    </message>
    <message>
        <source>PNG 图片，64 × 80 (*.png)</source>
        <translation>PNG 圖片，64 × 80 (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片，放大 3 倍，192 × 240 (*.png)</source>
        <translation>PNG 圖片，放大 3 倍，192 × 240 (*.png)</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>導出圖片</translation>
    </message>
    <message>
        <source>导出全部头像到文件夹</source>
        <translation>導出全部頭像到文件夾</translation>
    </message>
    <message>
        <source>文件夹中已有 %1 个同名的头像图片：
%2

导出全部头像会替换这些文件。要替换吗？</source>
        <translation>文件夾中已有 %1 個同名的頭像圖片：
%2

導出全部頭像會替換這些文件。要替換嗎？</translation>
    </message>
    <message>
        <source>正在导出头像…</source>
        <translation>正在導出頭像…</translation>
    </message>
    <message>
        <source>导出全部头像</source>
        <translation>導出全部頭像</translation>
    </message>
    <message>
        <source>无法写入：
%1</source>
        <translation>無法寫入：
%1</translation>
    </message>
    <message>
        <source>

已导出 %1 个头像到：
%2</source>
        <translation>

已導出 %1 個頭像到：
%2</translation>
    </message>
    <message>
        <source>已取消。已导出 %1 个头像到：
%2</source>
        <translation>已取消。已導出 %1 個頭像到：
%2</translation>
    </message>
    <message>
        <source>已导出全部 %1 个头像到：
%2</source>
        <translation>已導出全部 %1 個頭像到：
%2</translation>
    </message>
    <message>
        <source>

其中 %1 个文件已写入，但无法同步它们所在的文件夹，断电时它们可能丢失。</source>
        <translation>

其中 %1 個文件已寫入，但無法同步它們所在的文件夾，斷電時它們可能丟失。</translation>
    </message>
</context>
<context>
    <name>text</name>
    <message>
        <source>第 </source>
        <translation>第 </translation>
    </message>
    <message>
        <source> 行第 </source>
        <translation> 行第 </translation>
    </message>
    <message>
        <source> 列</source>
        <translation> 列</translation>
    </message>
    <message>
        <source>武将卡中</source>
        <translation>武將卡中</translation>
    </message>
    <message>
        <source>里</source>
        <translation>裡</translation>
    </message>
    <message>
        <source>的项目</source>
        <translation>的項目</translation>
    </message>
    <message>
        <source>出现了两次（</source>
        <translation>出現了兩次（</translation>
    </message>
    <message>
        <source>这个文件不是武将卡：</source>
        <translation>這個文件不是武將卡：</translation>
    </message>
    <message>
        <source>处数组和对象嵌套超过 </source>
        <translation>處數組和對象嵌套超過 </translation>
    </message>
    <message>
        <source> 层（武将卡只有 2 层：卡本身和特技列表）。</source>
        <translation> 層（武將卡只有 2 層：卡本身和特技列表）。</translation>
    </message>
    <message>
        <source>这个文件不是武将卡（不是 JSON 文本，或已损坏：</source>
        <translation>這個文件不是武將卡（不是 JSON 文本，或已損壞：</translation>
    </message>
    <message>
        <source>这个文件大于 1 MB，不是武将卡。</source>
        <translation>這個文件大於 1 MB，不是武將卡。</translation>
    </message>
    <message>
        <source>这个文件不是武将卡（没有 "format": "velmedit-card"）。</source>
        <translation>這個文件不是武將卡（沒有 "format": "velmedit-card"）。</translation>
    </message>
    <message>
        <source>这个文件不是武将卡：它的格式是 </source>
        <translation>這個文件不是武將卡：它的格式是 </translation>
    </message>
    <message>
        <source>，武将卡的格式是 "velmedit-card"。</source>
        <translation>，武將卡的格式是 "velmedit-card"。</translation>
    </message>
    <message>
        <source>武将卡的版本（version）缺失或无效，应为正整数。</source>
        <translation>武將卡的版本（version）缺失或無效，應為正整數。</translation>
    </message>
    <message>
        <source>这张武将卡由较新的版本制作（格式版本 </source>
        <translation>這張武將卡由較新的版本製作（格式版本 </translation>
    </message>
    <message>
        <source>），本程序只能读取版本 </source>
        <translation>），本程序只能讀取版本 </translation>
    </message>
    <message>
        <source> 的武将卡。请使用新版本的修改器。</source>
        <translation> 的武將卡。請使用新版本的修改器。</translation>
    </message>
    <message>
        <source>武将卡的名字（name）应为不空的文字。</source>
        <translation>武將卡的名字（name）應為不空的文字。</translation>
    </message>
    <message>
        <source>武将卡中的</source>
        <translation>武將卡中的</translation>
    </message>
    <message>
        <source>）应为文字。</source>
        <translation>）應為文字。</translation>
    </message>
    <message>
        <source>武将卡中的“特技”（Skills）应为特技名的列表，例如 ["农业", "医者"]。</source>
        <translation>武將卡中的“特技”（Skills）應為特技名的列表，例如 ["農業", "醫者"]。</translation>
    </message>
    <message>
        <source>武将卡中的特技 </source>
        <translation>武將卡中的特技 </translation>
    </message>
    <message>
        <source> 不是游戏的特技。</source>
        <translation> 不是遊戲的特技。</translation>
    </message>
    <message>
        <source>武将卡中的头像图片（FacePicture）已损坏：它应为 PNG 图片的 Base64 文字。</source>
        <translation>武將卡中的頭像圖片（FacePicture）已損壞：它應為 PNG 圖片的 Base64 文字。</translation>
    </message>
    <message>
        <source>应为整数。</source>
        <translation>應為整數。</translation>
    </message>
    <message>
        <source>为 </source>
        <translation>為 </translation>
    </message>
    <message>
        <source>，超出了它的范围 </source>
        <translation>，超出了它的範圍 </translation>
    </message>
    <message>
        <source>武将卡不能带有</source>
        <translation>武將卡不能帶有</translation>
    </message>
    <message>
        <source>：它属于某一局游戏，不随武将带走。</source>
        <translation>：它屬於某一局遊戲，不隨武將帶走。</translation>
    </message>
    <message>
        <source>武将卡中有不认识的项目</source>
        <translation>武將卡中有不認識的項目</translation>
    </message>
    <message>
        <source>武将卡没有名字（name）。</source>
        <translation>武將卡沒有名字（name）。</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>名字</translation>
    </message>
    <message>
        <source>武将 0～649 的名字是游戏内置的，存档中不保存名字</source>
        <translation>武將 0～649 的名字是遊戲內置的，存檔中不保存名字</translation>
    </message>
    <message>
        <source>武将 760～831 的名字是游戏内置的，存档中不保存名字</source>
        <translation>武將 760～831 的名字是遊戲內置的，存檔中不保存名字</translation>
    </message>
    <message>
        <source>武将 760～831 的存档记录中没有这一项</source>
        <translation>武將 760～831 的存檔記錄中沒有這一項</translation>
    </message>
    <message>
        <source>特技</source>
        <translation>特技</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>（無）</translation>
    </message>
    <message>
        <source>武将包中</source>
        <translation>武將包中</translation>
    </message>
    <message>
        <source>”里</source>
        <translation>”裡</translation>
    </message>
    <message>
        <source>的项目“</source>
        <translation>的項目“</translation>
    </message>
    <message>
        <source>”出现了两次（</source>
        <translation>”出現了兩次（</translation>
    </message>
    <message>
        <source>这个文件不是武将包：</source>
        <translation>這個文件不是武將包：</translation>
    </message>
    <message>
        <source> 层（武将包是包本身、武将卡列表和其中的武将卡）。</source>
        <translation> 層（武將包是包本身、武將卡列表和其中的武將卡）。</translation>
    </message>
    <message>
        <source>这个文件不是武将包（不是 JSON 文本，或已损坏：</source>
        <translation>這個文件不是武將包（不是 JSON 文本，或已損壞：</translation>
    </message>
    <message>
        <source> 张</source>
        <translation> 張</translation>
    </message>
    <message>
        <source>这个文件大于 </source>
        <translation>這個文件大於 </translation>
    </message>
    <message>
        <source> MB，不是武将包。</source>
        <translation> MB，不是武將包。</translation>
    </message>
    <message>
        <source>这个文件不是武将包（没有 "format": "velmedit-pack"）。</source>
        <translation>這個文件不是武將包（沒有 "format": "velmedit-pack"）。</translation>
    </message>
    <message>
        <source>这个文件不是武将包：它的格式是 </source>
        <translation>這個文件不是武將包：它的格式是 </translation>
    </message>
    <message>
        <source>，武将包的格式是 "velmedit-pack"。</source>
        <translation>，武將包的格式是 "velmedit-pack"。</translation>
    </message>
    <message>
        <source>武将包的版本（version）缺失或无效，应为正整数。</source>
        <translation>武將包的版本（version）缺失或無效，應為正整數。</translation>
    </message>
    <message>
        <source>这个武将包由较新的版本制作（格式版本 </source>
        <translation>這個武將包由較新的版本製作（格式版本 </translation>
    </message>
    <message>
        <source> 的武将包。请使用新版本的修改器。</source>
        <translation> 的武將包。請使用新版本的修改器。</translation>
    </message>
    <message>
        <source>武将包中有不认识的项目“</source>
        <translation>武將包中有不認識的項目“</translation>
    </message>
    <message>
        <source>武将包的名字（name）应为文字。</source>
        <translation>武將包的名字（name）應為文字。</translation>
    </message>
    <message>
        <source>武将包的武将卡列表（cards）缺失，或不是数组。</source>
        <translation>武將包的武將卡列表（cards）缺失，或不是數組。</translation>
    </message>
    <message>
        <source>武将包中没有武将卡。</source>
        <translation>武將包中沒有武將卡。</translation>
    </message>
    <message>
        <source>武将包中有 </source>
        <translation>武將包中有 </translation>
    </message>
    <message>
        <source> 张武将卡，最多 </source>
        <translation> 張武將卡，最多 </translation>
    </message>
    <message>
        <source> 张（存档中的武将数）。</source>
        <translation> 張（存檔中的武將數）。</translation>
    </message>
    <message>
        <source>武将包中的</source>
        <translation>武將包中的</translation>
    </message>
    <message>
        <source>武将卡不能导入：</source>
        <translation>武將卡不能導入：</translation>
    </message>
    <message>
        <source>武将包有 </source>
        <translation>武將包有 </translation>
    </message>
    <message>
        <source> 张武将卡，但只给出了 </source>
        <translation> 張武將卡，但只給出了 </translation>
    </message>
    <message>
        <source> 个目标。</source>
        <translation> 個目標。</translation>
    </message>
    <message>
        <source>的目标 </source>
        <translation>的目標 </translation>
    </message>
    <message>
        <source> 不是武将序号（0～</source>
        <translation> 不是武將序號（0～</translation>
    </message>
    <message>
        <source>和</source>
        <translation>和</translation>
    </message>
    <message>
        <source>都要导入到武将 </source>
        <translation>都要導入到武將 </translation>
    </message>
    <message>
        <source>，一名武将只能导入一张武将卡。</source>
        <translation>，一名武將只能導入一張武將卡。</translation>
    </message>
    <message>
        <source>的头像不能写入头像 </source>
        <translation>的頭像不能寫入頭像 </translation>
    </message>
    <message>
        <source>（它也是所有更大头像编号显示的图片）。</source>
        <translation>（它也是所有更大頭像編號顯示的圖片）。</translation>
    </message>
    <message>
        <source>（没有自己的图片）。</source>
        <translation>（沒有自己的圖片）。</translation>
    </message>
    <message>
        <source>没有头像图片，不能写入头像 </source>
        <translation>沒有頭像圖片，不能寫入頭像 </translation>
    </message>
    <message>
        <source>两张武将卡的头像都要写入头像 </source>
        <translation>兩張武將卡的頭像都要寫入頭像 </translation>
    </message>
    <message>
        <source> 张武将卡，选中的目标武将有 </source>
        <translation> 張武將卡，選中的目標武將有 </translation>
    </message>
    <message>
        <source> 名，两者应一样多。</source>
        <translation> 名，兩者應一樣多。</translation>
    </message>
    <message>
        <source> 名武将，存档中只有 </source>
        <translation> 名武將，存檔中只有 </translation>
    </message>
    <message>
        <source> 个空的新武将位置（650～759 中没有姓名的武将）。</source>
        <translation> 個空的新武將位置（650～759 中沒有姓名的武將）。</translation>
    </message>
    <message>
        <source> 张头像图片，头像库中只有 </source>
        <translation> 張頭像圖片，頭像庫中只有 </translation>
    </message>
    <message>
        <source> 个没有武将使用的头像。</source>
        <translation> 個沒有武將使用的頭像。</translation>
    </message>
    <message>
        <source>不能导入到武将 </source>
        <translation>不能導入到武將 </translation>
    </message>
    <message>
        <source>“%1”太长：最多只能保存两个汉字（或四个字母）。</source>
        <translation>“%1”太長：最多隻能保存兩個漢字（或四個字母）。</translation>
    </message>
    <message>
        <source>“%1”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。</source>
        <translation>“%1”含有無法保存的字符：最多隻能保存兩個漢字（或四個字母）。</translation>
    </message>
    <message>
        <source>应为 </source>
        <translation>應為 </translation>
    </message>
    <message>
        <source> 的 PNG 图片</source>
        <translation> 的 PNG 圖片</translation>
    </message>
    <message>
        <source>武将卡中的头像图片是 </source>
        <translation>武將卡中的頭像圖片是 </translation>
    </message>
    <message>
        <source> 像素，</source>
        <translation> 像素，</translation>
    </message>
    <message>
        <source>武将卡中的头像图片已损坏（</source>
        <translation>武將卡中的頭像圖片已損壞（</translation>
    </message>
    <message>
        <source>找不到图片文件：
</source>
        <translation>找不到圖片文件：
</translation>
    </message>
    <message>
        <source>无法读取图片文件：
</source>
        <translation>無法讀取圖片文件：
</translation>
    </message>
    <message>
        <source>图片文件大于 50 MB，不能导入：
</source>
        <translation>圖片文件大於 50 MB，不能導入：
</translation>
    </message>
    <message>
        <source>图片大于 8000 × 8000 像素，不能导入：
</source>
        <translation>圖片大於 8000 × 8000 像素，不能導入：
</translation>
    </message>
    <message>
        <source>无法识别这个图片文件，它可能已损坏，或者不是 PNG、JPEG、WebP、BMP、GIF 图片：
</source>
        <translation>無法識別這個圖片文件，它可能已損壞，或者不是 PNG、JPEG、WebP、BMP、GIF 圖片：
</translation>
    </message>
    <message>
        <source>这是 HEIC 格式的照片（手机常用），请先另存为 JPEG 或 PNG：
</source>
        <translation>這是 HEIC 格式的照片（手機常用），請先另存為 JPEG 或 PNG：
</translation>
    </message>
    <message>
        <source>这是 AVIF 格式的图片（网页常用），请先另存为 JPEG 或 PNG：
</source>
        <translation>這是 AVIF 格式的圖片（網頁常用），請先另存為 JPEG 或 PNG：
</translation>
    </message>
    <message>
        <source>裁剪框不在图片之内。</source>
        <translation>裁剪框不在圖片之內。</translation>
    </message>
    <message>
        <source>无法写入图片文件：
</source>
        <translation>無法寫入圖片文件：
</translation>
    </message>
    <message>
        <source>图片文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：
</source>
        <translation>圖片文件已寫入，但無法同步它所在的文件夾，斷電時它可能丟失：
</translation>
    </message>
    <message>
        <source>头像库没有改变。</source>
        <translation>頭像庫沒有改變。</translation>
    </message>
    <message>
        <source>头像 </source>
        <translation>頭像 </translation>
    </message>
    <message>
        <source> 已写入头像库。</source>
        <translation> 已寫入頭像庫。</translation>
    </message>
    <message>
        <source>头像编号 </source>
        <translation>頭像編號 </translation>
    </message>
    <message>
        <source> 不在 0 到 1594 之间。</source>
        <translation> 不在 0 到 1594 之間。</translation>
    </message>
    <message>
        <source> 没有自己的图片，游戏在这里显示头像 </source>
        <translation> 沒有自己的圖片，遊戲在這裡顯示頭像 </translation>
    </message>
    <message>
        <source> 的图片；请写入头像 </source>
        <translation> 的圖片；請寫入頭像 </translation>
    </message>
    <message>
        <source>找不到头像库文件：
</source>
        <translation>找不到頭像庫文件：
</translation>
    </message>
    <message>
        <source>无法读取头像库文件：
</source>
        <translation>無法讀取頭像庫文件：
</translation>
    </message>
    <message>
        <source>

它可能正被运行中的游戏使用，请先退出游戏再试。</source>
        <translation>

它可能正被運行中的遊戲使用，請先退出遊戲再試。</translation>
    </message>
    <message>
        <source>头像库文件太短，放不下头像 </source>
        <translation>頭像庫文件太短，放不下頭像 </translation>
    </message>
    <message>
        <source>，它可能已损坏：
</source>
        <translation>，它可能已損壞：
</translation>
    </message>
    <message>
        <source>无法在游戏的文件夹中写入文件：
</source>
        <translation>無法在遊戲的文件夾中寫入文件：
</translation>
    </message>
    <message>
        <source>

游戏若装在 Program Files 等受保护的文件夹中，请以管理员身份运行本编辑器，或把游戏移到其它文件夹后再试。</source>
        <translation>

遊戲若裝在 Program Files 等受保護的文件夾中，請以管理員身份運行本編輯器，或把遊戲移到其它文件夾後再試。</translation>
    </message>
    <message>
        <source>写入头像库的副本时出错，磁盘可能已满：
</source>
        <translation>寫入頭像庫的副本時出錯，磁盤可能已滿：
</translation>
    </message>
    <message>
        <source>

请腾出磁盘空间后再试。</source>
        <translation>

請騰出磁盤空間後再試。</translation>
    </message>
    <message>
        <source>无法替换头像库文件：
</source>
        <translation>無法替換頭像庫文件：
</translation>
    </message>
    <message>
        <source>

它正被其它程序使用，多半是正在运行的游戏。请先退出游戏再试。</source>
        <translation>

它正被其它程序使用，多半是正在運行的遊戲。請先退出遊戲再試。</translation>
    </message>
    <message>
        <source>写入后读回的头像 </source>
        <translation>寫入後讀回的頭像 </translation>
    </message>
    <message>
        <source> 与应写入的不一致：
</source>
        <translation> 與應寫入的不一致：
</translation>
    </message>
    <message>
        <source>

可以用“恢复原图”或“全部恢复”把头像库恢复原样。</source>
        <translation>

可以用“恢復原圖”或“全部恢復”把頭像庫恢復原樣。</translation>
    </message>
    <message>
        <source>没有找到原始头像库的备份：
</source>
        <translation>沒有找到原始頭像庫的備份：
</translation>
    </message>
    <message>
        <source>

还没有导入过图片，头像库就是原样。</source>
        <translation>

還沒有導入過圖片，頭像庫就是原樣。</translation>
    </message>
    <message>
        <source>原始头像库的备份太短，其中没有头像 </source>
        <translation>原始頭像庫的備份太短，其中沒有頭像 </translation>
    </message>
    <message>
        <source>头像库文件大于 </source>
        <translation>頭像庫文件大於 </translation>
    </message>
    <message>
        <source>，不是游戏的头像库：
</source>
        <translation>，不是遊戲的頭像庫：
</translation>
    </message>
    <message>
        <source>无法读取原始头像库的备份：
</source>
        <translation>無法讀取原始頭像庫的備份：
</translation>
    </message>
    <message>
        <source>原始头像库的备份大于 </source>
        <translation>原始頭像庫的備份大於 </translation>
    </message>
    <message>
        <source>头像库已全部恢复为游戏原来的图片。</source>
        <translation>頭像庫已全部恢復為遊戲原來的圖片。</translation>
    </message>
    <message>
        <source>全部恢复没有成功：写入后读回的头像库与原始头像库的备份不一致，头像库可能已损坏：
</source>
        <translation>全部恢復沒有成功：寫入後讀回的頭像庫與原始頭像庫的備份不一致，頭像庫可能已損壞：
</translation>
    </message>
    <message>
        <source>

原始头像库的备份没有改变：
</source>
        <translation>

原始頭像庫的備份沒有改變：
</translation>
    </message>
    <message>
        <source>

请再试一次“全部恢复”。</source>
        <translation>

請再試一次“全部恢復”。</translation>
    </message>
    <message>
        <source>全部恢复没有成功。

</source>
        <translation>全部恢復沒有成功。

</translation>
    </message>
    <message>
        <source>全部恢复没有成功：
</source>
        <translation>全部恢復沒有成功：
</translation>
    </message>
    <message>
        <source> 等 </source>
        <translation> 等 </translation>
    </message>
    <message>
        <source> 个</source>
        <translation> 個</translation>
    </message>
    <message>
        <source>无法在游戏的文件夹中写入文件</source>
        <translation>無法在遊戲的文件夾中寫入文件</translation>
    </message>
    <message>
        <source>写入头像库的副本时出错，磁盘可能已满</source>
        <translation>寫入頭像庫的副本時出錯，磁盤可能已滿</translation>
    </message>
    <message>
        <source>头像库正被其它程序使用</source>
        <translation>頭像庫正被其它程序使用</translation>
    </message>
    <message>
        <source>写入后读回的内容与应写入的不一致</source>
        <translation>寫入後讀回的內容與應寫入的不一致</translation>
    </message>
    <message>
        <source>写入头像库时出错</source>
        <translation>寫入頭像庫時出錯</translation>
    </message>
    <message>
        <source> 已写入头像库，现已恢复为写入前的图片，头像库与写入前相同：
</source>
        <translation> 已寫入頭像庫，現已恢復為寫入前的圖片，頭像庫與寫入前相同：
</translation>
    </message>
    <message>
        <source> 已写入头像库，但无法把它们恢复为写入前的图片（</source>
        <translation> 已寫入頭像庫，但無法把它們恢復為寫入前的圖片（</translation>
    </message>
    <message>
        <source>），它们仍是新的图片：
</source>
        <translation>），它們仍是新的圖片：
</translation>
    </message>
    <message>
        <source>

游戏原来的头像库保存在：
</source>
        <translation>

遊戲原來的頭像庫保存在：
</translation>
    </message>
    <message>
        <source>
可以用头像选择窗口中的“恢复原图”把这些头像恢复为游戏原来的图片。</source>
        <translation>
可以用頭像選擇窗口中的“恢復原圖”把這些頭像恢復為遊戲原來的圖片。</translation>
    </message>
    <message>
        <source>没有写入任何内容：存档和头像库都没有改变。</source>
        <translation>沒有寫入任何內容：存檔和頭像庫都沒有改變。</translation>
    </message>
    <message>
        <source>

存档没有改变。</source>
        <translation>

存檔沒有改變。</translation>
    </message>
    <message>
        <source>无法保存到存档文件：
</source>
        <translation>無法保存到存檔文件：
</translation>
    </message>
    <message>
        <source>无法创建备份文件：
</source>
        <translation>無法創建備份文件：
</translation>
    </message>
    <message>
        <source>无法在备份历史中保存本次保存前的存档：
</source>
        <translation>無法在備份歷史中保存本次保存前的存檔：
</translation>
    </message>
    <message>
        <source>

存档和头像库都没有改变。</source>
        <translation>

存檔和頭像庫都沒有改變。</translation>
    </message>
    <message>
        <source>写入头像库后读回的内容与应写入的不一致：
</source>
        <translation>寫入頭像庫後讀回的內容與應寫入的不一致：
</translation>
    </message>
    <message>
        <source>保存失败：写入 </source>
        <translation>保存失敗：寫入 </translation>
    </message>
    <message>
        <source> 后读回的内容与应写入的不一致。</source>
        <translation> 後讀回的內容與應寫入的不一致。</translation>
    </message>
    <message>
        <source> 时出错。</source>
        <translation> 時出錯。</translation>
    </message>
    <message>
        <source>

保存前的存档保存在 </source>
        <translation>

保存前的存檔保存在 </translation>
    </message>
    <message>
        <source> 中。</source>
        <translation> 中。</translation>
    </message>
    <message>
        <source>

本次保存没有备份文件。</source>
        <translation>

本次保存沒有備份文件。</translation>
    </message>
    <message>
        <source>武将</source>
        <translation>武將</translation>
    </message>
    <message>
        <source>势力</source>
        <translation>勢力</translation>
    </message>
    <message>
        <source>军团</source>
        <translation>軍團</translation>
    </message>
    <message>
        <source>城市</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>军势</source>
        <translation>軍勢</translation>
    </message>
    <message>
        <source>部队</source>
        <translation>部隊</translation>
    </message>
    <message>
        <source>宝物</source>
        <translation>寶物</translation>
    </message>
    <message>
        <source>地域</source>
        <translation>地域</translation>
    </message>
    <message>
        <source>游戏</source>
        <translation>遊戲</translation>
    </message>
    <message>
        <source>超出范围：%1（可取 %2..%3）</source>
        <translation>超出範圍：%1（可取 %2..%3）</translation>
    </message>
    <message>
        <source>无法识别：%1</source>
        <translation>無法識別：%1</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>游戏不为此人保存这一项</source>
        <translation>遊戲不為此人保存這一項</translation>
    </message>
    <message>
        <source>（未知：%1）</source>
        <translation>（未知：%1）</translation>
    </message>
    <message>
        <source>提示："确认修改"之后再选择"保存存档"，方可使修改生效</source>
        <translation>提示："確認修改"之後再選擇"保存存檔"，方可使修改生效</translation>
    </message>
    <message>
        <source>提示：在选择武将时，双击对应的紫色文字，可以按详细内容查询</source>
        <translation>提示：在選擇武將時，雙擊對應的紫色文字，可以按詳細內容查詢</translation>
    </message>
    <message>
        <source>天衡录 存档修改器</source>
        <translation>天衡錄 存檔修改器</translation>
    </message>
    <message>
        <source>%1：%2 超出范围（%3～%4）</source>
        <translation>%1：%2 超出範圍（%3～%4）</translation>
    </message>
</context>
<context>
    <name>windowtext</name>
    <message>
        <source>文件不存在。</source>
        <translation>文件不存在。</translation>
    </message>
    <message>
        <source>无法打开该文件（可能没有读写权限，或文件正被其它程序使用）。</source>
        <translation>無法打開該文件（可能沒有讀寫權限，或文件正被其它程序使用）。</translation>
    </message>
    <message>
        <source>这不是普通文件（可能是文件夹、管道或设备），不能作为存档打开。</source>
        <translation>這不是普通文件（可能是文件夾、管道或設備），不能作為存檔打開。</translation>
    </message>
    <message>
        <source>无法打开该文件：符号链接构成了循环。</source>
        <translation>無法打開該文件：符號鏈接構成了循環。</translation>
    </message>
    <message>
        <source>文件有 %1 字节，超过了 64 MiB，这不是天衡录的存档文件。</source>
        <translation>文件有 %1 字節，超過了 64 MiB，這不是天衡錄的存檔文件。</translation>
    </message>
    <message>
        <source>存档文件在保存过程中被其它程序修改了。</source>
        <translation>存檔文件在保存過程中被其它程序修改了。</translation>
    </message>
    <message>
        <source>写入后读回的内容与应写入的不一致。</source>
        <translation>寫入後讀回的內容與應寫入的不一致。</translation>
    </message>
    <message>
        <source>文件只有 %1 字节，存档文件至少应有 %2 字节，这不是天衡录的存档文件。</source>
        <translation>文件只有 %1 字節，存檔文件至少應有 %2 字節，這不是天衡錄的存檔文件。</translation>
    </message>
    <message>
        <source>读取文件时出错。</source>
        <translation>讀取文件時出錯。</translation>
    </message>
    <message>
        <source>写入文件时出错。</source>
        <translation>寫入文件時出錯。</translation>
    </message>
    <message>
        <source>请先打开一个存档文件！</source>
        <translation>請先打開一個存檔文件！</translation>
    </message>
    <message>
        <source>当前存档有尚未保存的修改，是否保存？</source>
        <translation>當前存檔有尚未保存的修改，是否保存？</translation>
    </message>
</context>
</TS>
